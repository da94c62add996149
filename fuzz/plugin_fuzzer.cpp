// Fuzzes the plug-in's entry points in-process: each input is a sequence of calls, reads, writes
// and constructions at the members the plug-in registered (found by comparing the host's objects
// before and after linking), with `this` and arguments drawn from a hostile pool. Results join
// the pool, so later calls feed on earlier ones. After each input every host value must be gone.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/session.h"
#include "host/runtime/class_object.h"
#include "host/runtime/engine.h"
#include "host/runtime/plugin_loader.h"

namespace {

// Plain strings: host strings held across inputs would count as live at the end of each.
struct Member {
  std::u16string parent;  // a global name, or empty for the global object itself
  std::u16string name;
  bool isClass = false;  // a class the plug-in added: `new` applies
};

std::vector<Member> members;

// The pool, made by script so that it holds every kind of value a script can pass. Callbacks
// throw, re-enter the plug-in, or change the array the plug-in is walking. The maker is defined
// once per world (parsing it per input took half the time); it holds nothing of the plug-in, so
// unlinking at the end is never refused on its account.
constexpr const char* kPoolMaker = R"TJS(
global.fuzzPool = function() {
  Timestamp.realTimeCorrection = 0;
  Timestamp.realSecCmpPrecision = 5e-7;
  Timestamp.setDefaultTimezone("jst");
  var walked = [1, "two", 3.5, void, null, [4, 5], %[ "k" => 1 ], <% 01 %>];
  var long = "";
  for (var i = 0; i < 40; i++) long += "0123456789\u3042";
  var nan = 1e300 * 1e300; nan = nan - nan;
  return [
    void, null, 0, 1, -1, 3, 2147483647, -2147483648, 0x7fffffffffffffff, -0x7fffffffffffffff - 1,
    0.5, -0.0, nan, 1e300 * 1e300, -1e300 * 1e300, 1e308, 5e-324, 2451545.25,
    "", "a", long, "\uD83D\uDE00", "\uD800", "x\uDC00", "utc", "jst", "JST", "y", "%1%2%", "\u3042\u3044",
    "vornex", "libvornex.so", "Array", "Dictionary",
    <% %>, <% 00 ff 80 7f %>,
    walked, [], [walked, "s"], %[], %[ "a" => 1, "b" => [1, 2], "" => void ], global,
    new Timestamp(), new Digest(), new RandomVariate(%[ "random" => function() { return 0.25; } ]), Timestamp, Digest, RandomVariate, Array, Dictionary,
    getVariantType, Array.map, new RegExp("a."), new Date(), new Exception("pooled"),
    function() { throw new Exception("the callback throws"); },
    function(a, b) { return getVariantType(b) + "/" + enumMembers(walked).count; },
    function(a, b) { walked.clear(); walked.add(1); return b; },
    function(a, b) { walked.shuffle(); walked.unique(); return true; },
    function(a, b) { var t = new Timestamp(); t.add(0, 0, a); return t; },
    function(a, b) { return a; },
    function() { return Plugins.unlink("vornex"); }
  ];
};
)TJS";

constexpr std::size_t kPoolLimit = 96;

// VORNEX_FUZZ_TRACE=1 lists each call (operation, member, pool indices of `this` and the
// arguments, -1 for an omitted one) to turn a finding into a script.
const bool traceCalls = std::getenv("VORNEX_FUZZ_TRACE") != nullptr;
constexpr std::uint64_t kSteps = 20000;

host::InstanceObject* asInstance(iTJSDispatch2* object) { return dynamic_cast<host::InstanceObject*>(object); }
host::ClassObject* asClass(iTJSDispatch2* object) { return dynamic_cast<host::ClassObject*>(object); }

std::vector<std::u16string> memberNames(iTJSDispatch2* object) {
  std::vector<std::u16string> names;
  auto collect = [&](const host::MemberTable& table) {
    table.forEach([&](const host::MemberTable::Entry& entry) { names.emplace_back(entry.name.view()); });
  };
  if (host::ClassObject* cls = asClass(object))
    collect(cls->members());
  else if (host::InstanceObject* instance = asInstance(object))
    collect(instance->members());
  return names;
}

iTJSDispatch2* globalMember(const std::u16string& name, tTJSVariant& holder) {
  iTJSDispatch2* global = host::Engine::instance().globalObject();
  if (name.empty()) return global;
  if (TJS_FAILED(global->readMember(0, name.c_str(), nullptr, &holder, global)) || holder.Type() != tvtObject)
    return nullptr;
  return holder.AsObjectNoAddRef();
}

// The members the plug-in adds to the global object and to the host's classes, and those of the
// classes it adds.
std::vector<Member> findPluginMembers() {
  const std::u16string parents[] = {u"", u"Array", u"Dictionary", u"Debug"};
  std::vector<std::vector<std::u16string>> before;
  {
    fuzz::Session plain(false);
    for (const std::u16string& parent : parents) {
      tTJSVariant holder;
      before.push_back(memberNames(globalMember(parent, holder)));
    }
  }
  std::vector<Member> found;
  fuzz::Session linked(true);
  for (std::size_t p = 0; p < std::size(parents); ++p) {
    tTJSVariant holder;
    for (const std::u16string& name : memberNames(globalMember(parents[p], holder))) {
      if (std::find(before[p].begin(), before[p].end(), name) != before[p].end()) continue;
      tTJSVariant value;
      const bool isClass = parents[p].empty() && asClass(globalMember(name, value)) != nullptr;
      found.push_back({parents[p], name, isClass});
      if (!isClass) continue;
      for (const std::u16string& classMember : memberNames(value.AsObjectNoAddRef()))
        found.push_back({name, classMember});
    }
  }
  found.push_back({u"Plugins", u"link"});
  found.push_back({u"Plugins", u"unlink"});
  return found;
}

class Caller {
 public:
  Caller(FuzzedDataProvider& input, std::vector<tTJSVariant>& pool) : input_(input), pool_(pool) {}

  bool touchedLinking = false;
  // Members the writes may have added to pooled objects: an object given itself (or an array
  // holding it) as a member is a cycle any script could make, so the writes are undone at the end.
  std::vector<std::pair<tTJSVariant, std::u16string>> writes;

  void step() {
    ++fuzz::callCount;
    const Member& member = members[input_.ConsumeIntegralInRange<std::size_t>(0, members.size() - 1)];
    if (member.parent == u"Plugins") touchedLinking = true;
    tTJSVariant parentHolder;
    iTJSDispatch2* parent = globalMember(member.parent, parentHolder);
    if (!parent) return;  // unlinked meanwhile
    const int operation = input_.ConsumeIntegralInRange(0, 4);
    std::vector<tTJSVariant*> arguments = drawArguments();
    tTJSVariant result;
    const std::size_t selfIndex = drawIndex();
    iTJSDispatch2* self = pool_[selfIndex].Type() == tvtObject ? pool_[selfIndex].AsObjectNoAddRef() : nullptr;
    if (traceCalls) {
      std::fprintf(stderr, "op %d %s.%s this=pool[%zu] args=", operation, host::toUtf8(member.parent).c_str(),
                   host::toUtf8(member.name).c_str(), selfIndex);
      for (tTJSVariant* argument : arguments)
        std::fprintf(stderr, "%zd ", argument ? argument - pool_.data() : std::ptrdiff_t{-1});
      std::fprintf(stderr, "\n");
    }
    switch (operation) {
      case 0:    // called as a method of its parent
      case 1: {  // detached and called on a pooled `this` (or none)
        tTJSVariant function;
        if (TJS_FAILED(parent->readMember(TJS_IGNOREPROP, member.name.c_str(), nullptr, &function, parent)) ||
            function.Type() != tvtObject || !function.AsObjectNoAddRef())
          return;
        const tTJSVariantClosure closure = function.AsObjectClosureNoAddRef();
        iTJSDispatch2* target = operation == 0 ? parent : self;
        closure.Object->invokeMember(0, nullptr, nullptr, &result, static_cast<tjs_int>(arguments.size()),
                                     arguments.data(), target);
        break;
      }
      case 2:  // property read with a pooled `this`
        parent->readMember(0, member.name.c_str(), nullptr, &result, self ? self : parent);
        break;
      case 3:  // property write on a pooled object (the classes and the global object stay as they are)
        if (!arguments.empty() && self && !asClass(self) && self != host::Engine::instance().globalObject()) {
          writes.push_back({tTJSVariant(self, self), member.name});
          self->writeMember(0, member.name.c_str(), nullptr, arguments[0], self);
        }
        break;
      case 4: {  // construction
        tTJSVariant classHolder;
        iTJSDispatch2* cls = member.isClass ? globalMember(member.name, classHolder) : nullptr;
        iTJSDispatch2* created = nullptr;
        if (cls &&
            TJS_SUCCEEDED(cls->createNew(0, nullptr, nullptr, &created, static_cast<tjs_int>(arguments.size()),
                                         arguments.data(), cls)) &&
            created) {
          result = tTJSVariant(created, created);
          created->Release();
        }
        break;
      }
    }
    if (pool_.size() < kPoolLimit && !result.IsVoid()) pool_.push_back(result);
  }

 private:
  std::size_t drawIndex() { return input_.ConsumeIntegralInRange<std::size_t>(0, pool_.size() - 1); }
  tTJSVariant* drawValue() { return &pool_[drawIndex()]; }

  std::vector<tTJSVariant*> drawArguments() {
    std::vector<tTJSVariant*> arguments(input_.ConsumeIntegralInRange(0, 7));
    // An omitted argument is a null entry.
    for (tTJSVariant*& argument : arguments)
      argument = input_.ConsumeIntegralInRange(0, 15) == 0 ? nullptr : drawValue();
    return arguments;
  }

  FuzzedDataProvider& input_;
  std::vector<tTJSVariant>& pool_;
};

// Arrays and dictionaries may have been made to hold themselves (a script can do that too);
// emptying them breaks such cycles so that only the plug-in's own leaks remain.
void emptyContainers(std::vector<tTJSVariant>& pool) {
  for (tTJSVariant& value : pool) {
    if (value.Type() != tvtObject || !value.AsObjectNoAddRef()) continue;
    iTJSDispatch2* object = value.AsObjectNoAddRef();
    if (object->testInstanceOf(0, nullptr, nullptr, u"Array", object) == TJS_S_TRUE ||
        object->testInstanceOf(0, nullptr, nullptr, u"Dictionary", object) == TJS_S_TRUE) {
      tTJSVariant clear;
      if (TJS_SUCCEEDED(object->readMember(0, u"clear", nullptr, &clear, object)) && clear.Type() == tvtObject) {
        try {
          clear.AsObjectNoAddRef()->invokeMember(0, nullptr, nullptr, nullptr, 0, nullptr, object);
        } catch (const std::exception&) {}
      }
    }
  }
}

// What the objects every input shares hold: the global object, the host's and the plug-in's
// classes. An input that changed them (through a pooled argument) gets a fresh world after it.
struct SharedMember {
  std::u16string owner;  // a global name, or empty for the global object itself
  std::u16string name;
  std::uintptr_t identity;
  bool operator==(const SharedMember&) const = default;
};
using Fingerprint = std::vector<SharedMember>;

constexpr const char16_t* kSharedOwners[] = {u"",        u"Array",     u"Dictionary", u"Debug",
                                             u"Plugins", u"Timestamp", u"Digest",     u"RandomVariate"};

host::MemberTable* sharedTable(const std::u16string& owner, tTJSVariant& holder) {
  iTJSDispatch2* object = globalMember(owner, holder);
  if (host::ClassObject* cls = asClass(object)) return &cls->members();
  if (host::InstanceObject* instance = asInstance(object)) return &instance->members();
  return nullptr;
}

Fingerprint fingerprint() {
  Fingerprint print;
  for (const char16_t* owner : kSharedOwners) {
    tTJSVariant holder;
    const host::MemberTable* table = sharedTable(owner, holder);
    if (!table) continue;
    table->forEach([&](const host::MemberTable::Entry& entry) {
      const tTJSVariant& value = entry.value;
      std::uintptr_t identity = static_cast<std::uintptr_t>(value.Type());
      if (value.Type() == tvtObject) identity ^= reinterpret_cast<std::uintptr_t>(value.AsObjectNoAddRef()) << 4;
      print.push_back({owner, std::u16string(entry.name.view()), identity});
    });
  }
  return print;
}

// Removes what the shared objects gained since `start`. A script may rightly store the plug-in's
// functions there (Dictionary.addDefault does), which keeps the plug-in linked: the world's end
// undoes that, as the script could have, before it holds a refused unlink against the plug-in.
void dropSharedChanges(const Fingerprint& start) {
  for (const SharedMember& member : fingerprint()) {
    if (std::find(start.begin(), start.end(), member) != start.end()) continue;
    tTJSVariant holder;
    if (host::MemberTable* table = sharedTable(member.owner, holder)) table->remove(member.name);
  }
}

fuzz::Session* world = nullptr;
Fingerprint worldStart;

fuzz::Session* newWorld() {
  auto* made = new fuzz::Session(true, [] { dropSharedChanges(worldStart); });
  if (!made->run(kPoolMaker)) std::abort();
  worldStart = fingerprint();
  return made;
}

void runInput(const std::uint8_t* data, std::size_t size) {
  const host::LiveCounts before = host::liveCounts();
  const Fingerprint shared = fingerprint();
  bool touchedLinking = false;
  {
    std::vector<tTJSVariant> pool;
    {
      tTJSVariant made;
      if (!world->run("fuzzPool()", &made) || made.Type() != tvtObject) std::abort();
      iTJSDispatch2* array = made.AsObjectNoAddRef();
      tjs_int count = 0;
      array->getCount(&count, nullptr, nullptr, array);
      for (tjs_int i = 0; i < count; ++i) {
        tTJSVariant value;
        array->readIndexed(0, i, &value, array);
        pool.push_back(value);
      }
    }
    FuzzedDataProvider input(data, size);
    Caller caller(input, pool);
    fuzz::setRunBudget(kSteps);
    while (input.remaining_bytes() > 0) {
      try {
        caller.step();
      } catch (const std::exception&) {
        // Script and host errors are what hostile calls should get.
      }
    }
    fuzz::clearRunBudget();
    touchedLinking = caller.touchedLinking;
    for (auto& [object, name] : caller.writes) {
      iTJSDispatch2* self = object.AsObjectNoAddRef();
      self->removeMember(0, name.c_str(), nullptr, self);
    }
    caller.writes.clear();
    emptyContainers(pool);
  }
  if (touchedLinking || !host::PluginManager::instance().isLinked("vornex") || fingerprint() != shared) {
    delete world;  // checks that nothing outlives the world
    world = newWorld();
    runInput(nullptr, 0);
    return;
  }
  fuzz::expectLiveCounts(before);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  members = findPluginMembers();
  std::fprintf(stderr, "plugin fuzzer: %zu members\n", members.size());
  world = newWorld();
  // The world's end breaks the cycle between the global object and the pool maker.
  std::atexit([] { delete world; });
  // Lazily made host values (cached names, resolved zones) appear on first use, not as leaks.
  std::vector<std::uint8_t> warmUp;
  for (std::size_t m = 0; m < members.size(); ++m)
    for (int operation = 0; operation < 5; ++operation)
      warmUp.insert(warmUp.end(), {std::uint8_t(m), std::uint8_t(operation), 0, 0, 0});
  runInput(warmUp.data(), warmUp.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runInput(data, size);
  return 0;
}
