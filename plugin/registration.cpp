// registerMembers / removeMembers over the member table, with their verbose lines.
#include "plugin/registration.h"

#include "plugin/log.h"
#include "plugin/global_members.h"

namespace vornex {
namespace {

const tjs_char* parentName(MemberParent parent) {
  switch (parent) {
    case MemberParent::Debug: return u"Debug";
    case MemberParent::Array: return u"Array";
    case MemberParent::Dictionary: return u"Dictionary";
    case MemberParent::Global: break;
  }
  return nullptr;
}

// The host's Debug, Array and Dictionary objects, read from the global object when first needed.
// The variants keep them alive while the plug-in works on them; the plug-in never creates them.
class ParentObjects {
 public:
  explicit ParentObjects(iTJSDispatch2* global) : global_(global) {}

  iTJSDispatch2* get(MemberParent parent) {
    if (parent == MemberParent::Global) return global_;
    const auto slot = static_cast<std::size_t>(parent) - 1;
    if (!fetched_[slot]) {
      global_->readMember(TJS_MEMBERMUSTEXIST, parentName(parent), nullptr, &holders_[slot], global_);
      objects_[slot] = holders_[slot].AsObjectNoAddRef();  // raises when the host lacks the object
      fetched_[slot] = true;
    }
    return objects_[slot];
  }

 private:
  iTJSDispatch2* global_;
  tTJSVariant holders_[3];
  iTJSDispatch2* objects_[3] = {};
  bool fetched_[3] = {};
};

}  // namespace

void registerMembers(iTJSDispatch2* global, tTJSVariant& holder) {
  ParentObjects parents(global);
  for (const MemberRow& row : memberTable()) {
    iTJSDispatch2* parent = parents.get(row.parent);
    if (!parent) continue;
    verboseLog(ttstr(u"Add member ") + row.globalName + u" ...");
    iTJSDispatch2* object = row.create();
    holder = object;
    if (object) object->Release();  // from now on only variants and the host hold it
    parent->writeMember(row.flag, row.memberName, nullptr, &holder, parent);
  }
}

void removeMembers(iTJSDispatch2* global) {
  ParentObjects parents(global);
  for (const MemberParent parent : {MemberParent::Debug, MemberParent::Array, MemberParent::Dictionary}) {
    parents.get(parent);
  }
  const std::span<const MemberRow> rows = memberTable();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    iTJSDispatch2* parent = parents.get(row->parent);
    if (!parent) continue;
    verboseLog(ttstr(u"Delete member ") + row->globalName + u" ...");
    parent->removeMember(0, row->memberName, nullptr, parent);
  }
}

}  // namespace vornex
