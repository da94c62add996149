// The Array class object and its methods.
#include <functional>

#include "host/runtime/array_object.h"
#include "host/runtime/builtin_factories.h"
#include "host/runtime/dictionary_object.h"
#include "host/runtime/native_arguments.h"
#include "host/runtime/run_limits.h"
#include "host/runtime/script_error.h"
#include "host/runtime/variant_operations.h"

namespace host {

class ArrayClass : public ClassObject {
 public:
  ArrayClass() : ClassObject(tTJSString(u"Array"), nullptr) {}
  // Builds the storage for the most derived class, so an instance of a script subclass of Array
  // still gets element storage.
  InstanceObject* newInstance(ClassObject* mostDerived) override { return new ArrayObject(mostDerived); }
};

namespace {

using Elements = std::vector<tTJSVariant>;
// Methods run on the array they are called on; another `this` has no array storage.
using ArrayMethod = std::function<void(ArrayObject& self, const NativeArguments& args, tTJSVariant* result)>;
NativeCallback onArray(ArrayMethod method) { return onInstance<ArrayObject>(std::move(method)); }

// Produces a message such as "Array.erase: index -4 is out of range (count 3)", naming the index
// as the caller gave it.
[[noreturn]] void rangeError(const char16_t* method, tTVInteger index, std::size_t count) {
  throwError(tTJSString(u"Array.") + tTJSString(method) + tTJSString(u": index ") + tTJSString(tTJSVariant(index)) +
             tTJSString(u" is out of range (count ") + tTJSString(static_cast<tjs_int>(count)) + tTJSString(u")"));
}

// Index into `count` elements; negative counts from the end. `allowEnd` admits count itself.
std::size_t checkedIndex(const char16_t* method, tTVInteger index, std::size_t count, bool allowEnd) {
  // With count 3: index -1 resolves to 2, 3 passes only with allowEnd (insert may append), and -4
  // resolves to -1 and fails.
  tTVInteger size = static_cast<tTVInteger>(count);
  tTVInteger resolved = index < 0 ? size + index : index;
  if (resolved < 0 || resolved > size || (!allowEnd && resolved == size)) rangeError(method, index, count);
  return static_cast<std::size_t>(resolved);
}

// Key, value, key, value ... of a dictionary (or any enumerable object) in its order.
Elements pairsOf(iTJSDispatch2* source) {
  // Dictionaries are walked directly; any other object is enumerated through listMembers with a
  // native callback that appends its second and third arguments as one pair.
  Elements pairs;
  if (DictionaryObject* dictionary = asDictionary(source)) {
    dictionary->members().forEach([&](const MemberTable::Entry& entry) {
      pairs.emplace_back(entry.name);
      pairs.push_back(entry.value);
    });
    return pairs;
  }
  ObjectRef<NativeFunction> collect = ObjectRef<NativeFunction>::adopt(NativeFunction::create(
      [&pairs](tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) -> tjs_error {
        NativeArguments args(numparams, param);
        pairs.push_back(args[1]);
        pairs.push_back(args[2]);
        setResult(result, tTJSVariant(tTVInteger{1}));
        return TJS_S_OK;
      }));
  tTJSVariantClosure callback{collect.get(), nullptr};
  // A negative answer from listMembers means the source cannot be enumerated, which becomes a
  // script error.
  if (source->listMembers(TJS_IGNOREPROP, &callback, source) < 0)
    throwError(tTJSString(u"Array.assign: the source is neither an array nor a dictionary"));
  return pairs;
}

// Merge sort: safe whatever a script comparison answers, and stable.
void mergeSort(Elements& items, const std::function<bool(const tTJSVariant&, const tTJSVariant&)>& before) {
  // Bottom-up merging: runs of width 1, 2, 4 ... are merged pairwise from items into scratch. All
  // reads stay within bounds whatever before answers. With 5 items, width 1 merges [0,1], [2,3]
  // and copies [4]; width 2 merges [0..3] and copies [4]; width 4 merges [0..3] with [4].
  Elements scratch(items.size());
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t low = 0; low < items.size(); low += 2 * width) {
      std::size_t middle = std::min(low + width, items.size());
      std::size_t high = std::min(low + 2 * width, items.size());
      std::size_t left = low, right = middle, out = low;
      // An element from the right run is taken only when it is strictly before the left one, so
      // equal elements keep their order.
      while (left < middle && right < high)
        scratch[out++] = before(items[right], items[left]) ? items[right++] : items[left++];
      while (left < middle) scratch[out++] = items[left++];
      while (right < high) scratch[out++] = items[right++];
    }
    // Each pass writes every slot from 0 to the end, so after the swap scratch holds only stale
    // values that the next pass overwrites.
    items.swap(scratch);
  }
}

// A function object is called as (a, b) and its answer, as a bool, means a goes before b.
// Otherwise void means "+": "+" and "-" order by lessThan ascending and descending, "0" and "9" by
// numeric value, "a" and "z" by string; any other string is an error.
std::function<bool(const tTJSVariant&, const tTJSVariant&)> sortOrder(const tTJSVariant& order) {
  if (order.Type() == tvtObject) {
    tTJSVariant function = order;
    return [function](const tTJSVariant& a, const tTJSVariant& b) {
      tTJSVariant answer;
      // The call receives non-const pointers, so it gets copies and cannot change the elements
      // being sorted.
      tTJSVariant left = a, right = b;
      tTJSVariant* params[] = {&left, &right};
      checkResult(callClosure(function.AsObjectClosureNoAddRef(), &answer, 2, params), tTJSString(u"sort"));
      return answer.AsBool();
    };
  }
  tTJSString kind = order.IsVoid() ? tTJSString(u"+") : order.AsString();
  if (kind == tTJSString(u"+")) return [](const tTJSVariant& a, const tTJSVariant& b) { return lessThan(a, b); };
  if (kind == tTJSString(u"-")) return [](const tTJSVariant& a, const tTJSVariant& b) { return lessThan(b, a); };
  if (kind == tTJSString(u"0"))
    return [](const tTJSVariant& a, const tTJSVariant& b) { return a.AsReal() < b.AsReal(); };
  if (kind == tTJSString(u"9"))
    return [](const tTJSVariant& a, const tTJSVariant& b) { return b.AsReal() < a.AsReal(); };
  if (kind == tTJSString(u"a"))
    return [](const tTJSVariant& a, const tTJSVariant& b) { return a.AsString() < b.AsString(); };
  if (kind == tTJSString(u"z"))
    return [](const tTJSVariant& a, const tTJSVariant& b) { return b.AsString() < a.AsString(); };
  throwError(tTJSString(u"Array.sort: unknown order \"") + kind + tTJSString(u"\""));
}

void defineArrayMembers(ClassObject& cls) {
  // The constructor ignores its arguments; the empty storage already comes from newInstance.
  cls.addMethod(tTJSString(u"Array"), [](tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2*) { return TJS_S_OK; });
  cls.addProperty(
      tTJSString(u"count"),
      [](tTJSVariant* result, iTJSDispatch2* objthis) -> tjs_error {
        ArrayObject* self = asArray(objthis);
        // count on an object without array storage fails with TJS_E_NATIVECLASSCRASH.
        if (!self) return TJS_E_NATIVECLASSCRASH;
        *result = tTVInteger{self->count()};
        return TJS_S_OK;
      },
      [](const tTJSVariant& value, iTJSDispatch2* objthis) -> tjs_error {
        ArrayObject* self = asArray(objthis);
        if (!self) return TJS_E_NATIVECLASSCRASH;
        tTVInteger count = value.AsInteger();
        // The new count must lie between 0 and 0x7fffffff and pass checkArrayGrowth before
        // anything is changed.
        if (count < 0 || count > 0x7fffffff) throwError(tTJSString(u"Array.count: invalid count"));
        checkArrayGrowth(static_cast<std::size_t>(count));
        Elements doomed;  // released after the array is consistent again
        Elements& elements = self->elements();
        // Shrinking 5 elements to 2 moves elements 2 to 4 into doomed; the resize then drops the
        // emptied slots.
        if (static_cast<std::size_t>(count) < elements.size())
          doomed.assign(std::make_move_iterator(elements.begin() + count), std::make_move_iterator(elements.end()));
        elements.resize(static_cast<std::size_t>(count));
        return TJS_S_OK;
      });
  // add answers the index of the new element: 3 on an array that held 3.
  cls.addMethod(tTJSString(u"add"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant* result) {
                  self.add(args[0]);
                  setResult(result, tTVInteger{self.count() - 1});
                }));
  // push appends every argument in order and answers the new count.
  cls.addMethod(tTJSString(u"push"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant* result) {
                  for (tjs_int i = 0; i < args.count(); ++i) self.add(args[i]);
                  setResult(result, tTVInteger{self.count()});
                }));
  cls.addMethod(tTJSString(u"pop"), onArray([](ArrayObject& self, const NativeArguments&, tTJSVariant* result) {
                  tTJSVariant last;
                  // pop and shift on an empty array leave the array alone and answer void.
                  if (!self.elements().empty()) {
                    last = std::move(self.elements().back());
                    self.elements().pop_back();
                  }
                  setResult(result, last);
                }));
  cls.addMethod(tTJSString(u"shift"), onArray([](ArrayObject& self, const NativeArguments&, tTJSVariant* result) {
                  tTJSVariant first;
                  if (!self.elements().empty()) {
                    first = std::move(self.elements().front());
                    self.elements().erase(self.elements().begin());
                  }
                  setResult(result, first);
                }));
  cls.addMethod(tTJSString(u"unshift"),
                onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant* result) {
                  // The arguments are gathered first so they keep their order: unshift(a, b) on
                  // [c] gives [a, b, c].
                  Elements front;
                  for (tjs_int i = 0; i < args.count(); ++i) front.push_back(args[i]);
                  self.elements().insert(self.elements().begin(), front.begin(), front.end());
                  setResult(result, tTVInteger{self.count()});
                }));
  cls.addMethod(tTJSString(u"insert"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant*) {
                  // The end is allowed here, so insert at the count appends; index -1 on 3
                  // elements inserts at 2, before the last element.
                  std::size_t at = checkedIndex(u"insert", args[0].AsInteger(), self.elements().size(), true);
                  tTJSVariant value = args[1];
                  self.elements().insert(self.elements().begin() + static_cast<std::ptrdiff_t>(at), value);
                }));
  cls.addMethod(tTJSString(u"erase"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant*) {
                  std::size_t at = checkedIndex(u"erase", args[0].AsInteger(), self.elements().size(), false);
                  // As in the count setter, the removed value lives on in doomed until the vector
                  // has been erased.
                  tTJSVariant doomed = std::move(self.elements()[at]);
                  self.elements().erase(self.elements().begin() + static_cast<std::ptrdiff_t>(at));
                }));
  cls.addMethod(tTJSString(u"remove"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant* result) {
                  // Drops every element that DiscernCompare matches to the target, or with a false
                  // second argument only the first one: [1, 2, 1] with remove(1, false) becomes
                  // [2, 1] and answers 1. Kept elements are moved into a new vector that replaces
                  // the old one.
                  bool all = args.given(1) ? args[1].AsBool() : true;
                  tTJSVariant target = args[0];
                  Elements kept, doomed;
                  for (tTJSVariant& element : self.elements()) {
                    bool drop = (all || doomed.empty()) && element.DiscernCompare(target);
                    (drop ? doomed : kept).push_back(std::move(element));
                  }
                  self.elements().swap(kept);
                  setResult(result, tTVInteger{static_cast<tjs_int>(doomed.size())});
                }));
  cls.addMethod(tTJSString(u"clear"), onArray([](ArrayObject& self, const NativeArguments&, tTJSVariant*) {
                  Elements doomed;
                  // The swap empties the array before the old elements are released at the end of
                  // the call.
                  doomed.swap(self.elements());
                }));
  cls.addMethod(tTJSString(u"assign"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant*) {
                  iTJSDispatch2* source = args[0].AsObjectNoAddRef();
                  if (!source) throwError(tTJSString(u"Array.assign: the source is null"));
                  ArrayObject* array = asArray(source);
                  // An Array source is copied, so assigning an array to itself leaves it
                  // unchanged; any other object becomes its flat key, value list, e.g. a
                  // dictionary of a=1 and b=2 gives ["a", 1, "b", 2] in member order.
                  Elements copy = array ? array->elements() : pairsOf(source);
                  copy.swap(self.elements());
                }));
  cls.addMethod(tTJSString(u"join"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant* result) {
                  // The default separator is ",".
                  tTJSString separator = args.count() > 0 ? args[0].AsString() : tTJSString(u",");
                  std::u16string text;
                  // The loop reads a copy, so its bounds hold whatever the string conversions do.
                  Elements elements = self.elements();
                  for (std::size_t i = 0; i < elements.size(); ++i) {
                    if (i > 0) text += separator.view();
                    text += elements[i].AsString().view();
                  }
                  setResult(result, tTJSString(text));
                }));
  cls.addMethod(tTJSString(u"find"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant* result) {
                  // A negative start is raised to 0, not counted from the end; the answer is -1
                  // when no element matches.
                  tTVInteger start = args.given(1) ? args[1].AsInteger() : 0;
                  const Elements& elements = self.elements();
                  tTVInteger found = -1;
                  for (tTVInteger i = std::max<tTVInteger>(start, 0); i < static_cast<tTVInteger>(elements.size());
                       ++i) {
                    if (elements[static_cast<std::size_t>(i)].DiscernCompare(args[0])) {
                      found = i;
                      break;
                    }
                  }
                  setResult(result, found);
                }));
  cls.addMethod(tTJSString(u"reverse"), onArray([](ArrayObject& self, const NativeArguments&, tTJSVariant*) {
                  std::reverse(self.elements().begin(), self.elements().end());
                }));
  cls.addMethod(tTJSString(u"sort"), onArray([](ArrayObject& self, const NativeArguments& args, tTJSVariant*) {
                  // Sorting a copy keeps the array sound when a comparison changes it.
                  Elements copy = self.elements();
                  mergeSort(copy, sortOrder(args[0]));
                  // Any change a comparison made to the array during the sort is replaced by the
                  // sorted copy.
                  copy.swap(self.elements());
                }));
}

}  // namespace

// Creates the class and installs its members before returning it.
ClassObject* makeArrayClass() {
  ArrayClass* cls = new ArrayClass();
  defineArrayMembers(*cls);
  return cls;
}

}  // namespace host
