// The registration table: one row per script global, in registration order.
#include "plugin/global_members.h"

#include "collections/array_functions.h"
#include "collections/dictionary_functions.h"
#include "collections/octet_functions.h"
#include "digest/digest_class.h"
#include "introspection/enum_members.h"
#include "introspection/get_class_instance_info.h"
#include "introspection/get_variant_type.h"
#include "introspection/hex_dump.h"
#include "random/random_variate_class.h"
#include "timestamp/timestamp_class.h"

namespace vornex {
namespace {

// TJS_MEMBERENSURE makes writeMember create the member when the parent lacks it. Rows on the
// global object, Debug and Array carry this plain flag.
constexpr tjs_uint32 kEnsure = TJS_MEMBERENSURE;
// Adds TJS_STATICMEMBER to the ensure flag. Exactly the five Dictionary rows use it, so only they
// are written as static members, while the Array rows, also on a class, are not. Moving a row
// between the two flags changes how writeMember stores that member.
constexpr tjs_uint32 kEnsureStatic = TJS_MEMBERENSURE | TJS_STATICMEMBER;

// Order matters twice: it is the log order at link, and its reverse is the removal order.
// Members first, then the classes (create = the class builder).
constexpr MemberRow kRows[] = {
    {u"global.Debug.hexDump", MemberParent::Debug, u"hexDump", kEnsure,
     &newMemberObject<tTVPPluginMember_Debug_hexDump>},
    {u"global.enumMembers", MemberParent::Global, u"enumMembers", kEnsure,
     &newMemberObject<tTVPPluginMember_enumMembers>},
    {u"global.getVariantType", MemberParent::Global, u"getVariantType", kEnsure,
     &newMemberObject<tTVPPluginMember_getVariantType>},
    {u"global.getClassInstanceInfo", MemberParent::Global, u"getClassInstanceInfo", kEnsure,
     &newMemberObject<tTVPPluginMember_getClassInstanceInfo>},
    {u"global.Array.shuffle", MemberParent::Array, u"shuffle", kEnsure,
     &newMemberObject<tTVPPluginMember_Array_shuffle>},
    {u"global.Array.map", MemberParent::Array, u"map", kEnsure, &newMemberObject<tTVPPluginMember_Array_map>},
    {u"global.Array.grep", MemberParent::Array, u"grep", kEnsure, &newMemberObject<tTVPPluginMember_Array_grep>},
    {u"global.Array.unique", MemberParent::Array, u"unique", kEnsure, &newMemberObject<tTVPPluginMember_Array_unique>},
    {u"global.Array.aggregate", MemberParent::Array, u"aggregate", kEnsure,
     &newMemberObject<tTVPPluginMember_Array_aggregate>},
    {u"global.dictionaryKeys", MemberParent::Global, u"dictionaryKeys", kEnsure,
     &newMemberObject<tTVPPluginMember_dictionaryKeys>},
    {u"global.dictionaryValues", MemberParent::Global, u"dictionaryValues", kEnsure,
     &newMemberObject<tTVPPluginMember_dictionaryValues>},
    {u"global.Dictionary.keys", MemberParent::Dictionary, u"keys", kEnsureStatic,
     &newMemberObject<tTVPPluginMember_Dictionary_keys>},
    {u"global.Dictionary.values", MemberParent::Dictionary, u"values", kEnsureStatic,
     &newMemberObject<tTVPPluginMember_Dictionary_values>},
    {u"global.Dictionary.dump", MemberParent::Dictionary, u"dump", kEnsureStatic,
     &newMemberObject<tTVPPluginMember_Dictionary_dump>},
    {u"global.dictionaryDump", MemberParent::Global, u"dictionaryDump", kEnsure,
     &newMemberObject<tTVPPluginMember_dictionaryDump>},
    {u"global.Dictionary.addDefault", MemberParent::Dictionary, u"addDefault", kEnsureStatic,
     &newMemberObject<tTVPPluginMember_Dictionary_addDefault>},
    {u"global.Dictionary.deleteDefault", MemberParent::Dictionary, u"deleteDefault", kEnsureStatic,
     &newMemberObject<tTVPPluginMember_Dictionary_deleteDefault>},
    {u"global.joinOctet", MemberParent::Global, u"joinOctet", kEnsure, &newMemberObject<tTVPPluginMember_joinOctet>},
    {u"global.cutOctet", MemberParent::Global, u"cutOctet", kEnsure, &newMemberObject<tTVPPluginMember_cutOctet>},
    {u"global.Timestamp", MemberParent::Global, u"Timestamp", kEnsure, &createTimestampClass},
    {u"global.Digest", MemberParent::Global, u"Digest", kEnsure, &createDigestClass},
    {u"global.RandomVariate", MemberParent::Global, u"RandomVariate", kEnsure, &createRandomVariateClass},
};

}  // namespace

// The span views a static array of 22 rows, so it stays valid for the life of the process and
// every call yields the same rows in the same order. The names are string literals. For member
// rows, each call to create makes a new object, so running the table twice registers different
// objects.
std::span<const MemberRow> memberTable() { return kRows; }

}  // namespace vornex
