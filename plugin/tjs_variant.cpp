// tTJSVariant: each member forwards to the host function of the same meaning.
#include "plugin/tjs_variant.h"

#include "plugin/host_imports.h"

namespace h = vornex::host;

namespace {
// Builds a void variant, then lets `assign` give it a value; a throwing assignment leaves nothing.
template <typename Assign>
void constructThenAssign(tTJSVariant* self, Assign assign) {
  // The void variant is built first so the assignment has a live host variant to write into. If
  // the assignment throws, this constructor never completes and ~tTJSVariant will not run, so the
  // catch destroys the variant before rethrowing.
  h::variantConstruct(self);
  try {
    assign();
  } catch (...) {
    h::variantDestruct(self);
    throw;
  }
}
}  // namespace

tTJSVariant::tTJSVariant() { h::variantConstruct(this); }
tTJSVariant::tTJSVariant(const tTJSVariant& other) { h::variantConstructCopy(this, &other); }
tTJSVariant::tTJSVariant(const tTJSString& text) { h::variantConstructString(this, &text); }
tTJSVariant::tTJSVariant(const tjs_char* text) {
  // The host builds variants only from host strings, so raw text is wrapped in a temporary host
  // string that is destroyed when this constructor returns; null text becomes "" through that
  // constructor.
  const tTJSString hostText(text);
  h::variantConstructString(this, &hostText);
}
tTJSVariant::tTJSVariant(tTVInteger value) {
  // Integers, reals and octets have no constructing host call here, so each goes through
  // constructThenAssign and is cleaned up if the host assignment throws.
  constructThenAssign(this, [&] { h::variantAssignInteger(this, value); });
}
tTJSVariant::tTJSVariant(tjs_real value) {
  constructThenAssign(this, [&] { h::variantAssignReal(this, value); });
}
tTJSVariant::tTJSVariant(iTJSDispatch2* object, iTJSDispatch2* context) {
  h::variantConstructObject(this, object, context);
}
tTJSVariant::tTJSVariant(tTJSVariantOctet* octet) {
  constructThenAssign(this, [&] { h::variantAssignOctet(this, octet); });
}
tTJSVariant::~tTJSVariant() { h::variantDestruct(this); }

tTJSVariant& tTJSVariant::operator=(const tTJSVariant& other) {
  // Assigning a variant to itself is skipped, so the host never copies a variant onto its own
  // storage.
  if (this != &other) h::variantAssign(this, &other);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(const tTJSString& text) {
  h::variantAssignString(this, &text);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(const tjs_char* text) {
  // Raw text is again wrapped in a temporary host string, because variantAssignString takes only
  // host strings.
  const tTJSString hostText(text);
  h::variantAssignString(this, &hostText);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(const tjs_nchar* narrowText) {
  h::variantAssignNarrow(this, narrowText);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tTVInteger value) {
  h::variantAssignInteger(this, value);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tjs_int32 value) {
  // A 32-bit value has its own host assignment here, while the tjs_int32 constructor widens the
  // value to tTVInteger first.
  h::variantAssignInt32(this, value);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tjs_real value) {
  h::variantAssignReal(this, value);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(tTJSVariantOctet* octet) {
  h::variantAssignOctet(this, octet);
  return *this;
}
tTJSVariant& tTJSVariant::operator=(iTJSDispatch2* object) {
  h::variantAssignObject(this, object);
  return *this;
}

tTJSVariantType tTJSVariant::Type() const { return h::variantType(this); }
void tTJSVariant::Clear() { h::variantClear(this); }
void tTJSVariant::CopyRef(const tTJSVariant& other) { h::variantCopyRef(this, &other); }

tTJSVariant::operator tTVInteger() const { return h::variantToInteger(this); }
tTJSVariant::operator tjs_int() const { return h::variantToInt(this); }
tTJSVariant::operator tTVReal() const { return h::variantToReal(this); }
tTJSVariant::operator bool() const { return h::variantToBool(this); }
tTVReal tTJSVariant::AsReal() const { return h::variantAsReal(this); }
// Goes through tTJSString's variant constructor, so the result follows the host's string
// conversion for every type.
tTJSString tTJSVariant::AsString() const { return tTJSString(*this); }

iTJSDispatch2* tTJSVariant::AsObjectNoAddRef() const { return h::variantAsObjectNoAddRef(this); }
tTJSVariantClosure& tTJSVariant::AsObjectClosureNoAddRef() const {
  // The host's pointer is dereferenced directly; per the header, a variant that holds no object
  // raises a host error first.
  return *h::variantAsObjectClosureNoAddRef(this);
}
tTJSVariantString* tTJSVariant::AsStringNoAddRef() const { return h::variantAsStringNoAddRef(this); }
tTJSVariantOctet* tTJSVariant::AsOctetNoAddRef() const { return h::variantAsOctetNoAddRef(this); }

bool tTJSVariant::DiscernCompare(const tTJSVariant& other) const { return h::variantDiscernCompare(this, &other); }
bool tTJSVariant::NormalCompare(const tTJSVariant& other) const { return h::variantNormalCompare(this, &other); }

// Storage for variant arrays comes from the host allocator, so an array made with new[] must be
// freed with this delete[] and never through the global one.
void* tTJSVariant::operator new[](std::size_t bytes) { return h::variantArrayAllocate(bytes); }
void tTJSVariant::operator delete[](void* storage) { h::variantArrayFree(storage); }
