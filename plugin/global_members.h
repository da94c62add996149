// The global members and classes, in the order V2Link registers them (V2Unlink: reverse).
#pragma once

#include <span>

#include "abi/dispatch.h"

namespace vornex {

enum class MemberParent { Global, Debug, Array, Dictionary };

struct MemberRow {
  const tjs_char* globalName;  // as the verbose log shows it, e.g. u"global.Array.shuffle"
  MemberParent parent;
  const tjs_char* memberName;
  tjs_uint32 flag;  // writeMember flag
  // Returns a new object holding one reference for the caller: a member object
  // (&newMemberObject<tTVPPluginMember_...>) or a class object from its class builder.
  iTJSDispatch2* (*create)();
};

std::span<const MemberRow> memberTable();

}  // namespace vornex
