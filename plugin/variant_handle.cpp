// tTJSVariant: each member forwards to the host function of the same meaning.
#include "plugin/variant_handle.h"

#include "plugin/host_imports.h"

namespace imports = vornex::imports;

namespace {
// Builds a void variant, then lets `assign` give it a value; a throwing assignment leaves nothing.
template <typename Assign>
void constructThenAssign(tTJSVariant* self, Assign assign) {
  // The void variant is built first so the host assignment has a variant to write into. Because a
  // throwing constructor never reaches ~tTJSVariant, the catch destroys the host variant itself
  // before rethrowing.
  imports::variantConstruct(self);
  try {
    assign();
  } catch (...) {
    imports::variantDestruct(self);
    throw;
  }
}
}  // namespace

tTJSVariant::tTJSVariant() { imports::variantConstruct(this); }
tTJSVariant::tTJSVariant(const tTJSVariant& other) { imports::variantConstructCopy(this, &other); }
tTJSVariant::tTJSVariant(const tTJSString& text) { imports::variantConstructString(this, &text); }
tTJSVariant::tTJSVariant(const tjs_char* text) {
  // variantConstructString accepts only host strings, so the raw text becomes a temporary host
  // string that lasts until this constructor ends; null text gives "".
  const tTJSString hostText(text);
  imports::variantConstructString(this, &hostText);
}
tTJSVariant::tTJSVariant(tTVInteger value) {
  // With no constructing host call for integers, reals or octets, these constructors go through
  // constructThenAssign, which undoes the construction if the assignment throws.
  constructThenAssign(this, [&] { imports::variantAssignInteger(this, value); });
}
tTJSVariant::tTJSVariant(tjs_real value) {
  constructThenAssign(this, [&] { imports::variantAssignReal(this, value); });
}
tTJSVariant::tTJSVariant(iTJSDispatch2* object, iTJSDispatch2* context) {
  imports::variantConstructObject(this, object, context);
}
tTJSVariant::tTJSVariant(tTJSVariantOctet* octet) {
  constructThenAssign(this, [&] { imports::variantAssignOctet(this, octet); });
}
tTJSVariant::~tTJSVariant() { imports::variantDestruct(this); }

tTJSVariant& tTJSVariant::operator=(const tTJSVariant& other) {
  // Self-assignment is skipped, so the host is never asked to assign a variant onto its own
  // storage.
  if (this != &other) imports::variantAssign(this, &other);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(const tTJSString& text) {
  imports::variantAssignString(this, &text);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(const tjs_char* text) {
  // Raw text is wrapped in a temporary host string, because the host assigns strings only from
  // host strings.
  const tTJSString hostText(text);
  imports::variantAssignString(this, &hostText);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(const tjs_nchar* narrowText) {
  // Narrow text goes to its own host call, which applies the host's code-page conversion.
  imports::variantAssignNarrow(this, narrowText);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tTVInteger value) {
  imports::variantAssignInteger(this, value);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tjs_int32 value) {
  // A 32-bit value uses its own host call here, unlike the tjs_int32 constructor, which widens to
  // tTVInteger.
  imports::variantAssignInt32(this, value);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tjs_real value) {
  imports::variantAssignReal(this, value);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tTJSVariantOctet* octet) {
  imports::variantAssignOctet(this, octet);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(iTJSDispatch2* object) {
  imports::variantAssignObject(this, object);
  return *this;
}

tTJSVariantType tTJSVariant::Type() const { return imports::variantType(this); }
void tTJSVariant::Clear() { imports::variantClear(this); }
void tTJSVariant::CopyRef(const tTJSVariant& other) { imports::variantCopyRef(this, &other); }

tTJSVariant::operator tTVInteger() const { return imports::variantToInteger(this); }
tTJSVariant::operator tjs_int() const { return imports::variantToInt(this); }
tTJSVariant::operator tTVReal() const { return imports::variantToReal(this); }
tTJSVariant::operator bool() const { return imports::variantToBool(this); }
tTVReal tTJSVariant::AsReal() const { return imports::variantAsReal(this); }

iTJSDispatch2* tTJSVariant::AsObjectNoAddRef() const { return imports::variantAsObjectNoAddRef(this); }
tTJSVariantClosure& tTJSVariant::AsObjectClosureNoAddRef() const {
  // The pointer from the host is dereferenced without a check; per the header, a variant of
  // another type raises a host error instead.
  return *imports::variantAsObjectClosureNoAddRef(this);
}
// No reference is added, so the pointer is valid only while this variant holds the same octet.
tTJSVariantOctet* tTJSVariant::AsOctetNoAddRef() const { return imports::variantAsOctetNoAddRef(this); }

bool tTJSVariant::DiscernCompare(const tTJSVariant& other) const {
  return imports::variantDiscernCompare(this, &other);
}
bool tTJSVariant::NormalCompare(const tTJSVariant& other) const { return imports::variantNormalCompare(this, &other); }

// Variant arrays live in the host's allocator, so memory from this new[] must be released through
// this delete[], never through global operator delete.
void* tTJSVariant::operator new[](std::size_t bytes) { return imports::variantArrayAllocate(bytes); }
void tTJSVariant::operator delete[](void* storage) { imports::variantArrayFree(storage); }
