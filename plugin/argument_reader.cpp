// ArgumentReader: entry checks, presence and type checks with their trace lines and messages.
#include "plugin/argument_reader.h"

#include "plugin/messages.h"
#include "plugin/plugin_error.h"
#include "plugin/trace_lines.h"

namespace vornex {
namespace {

const tjs_char* typeMessage(ArgumentType type) {
  switch (type) {
    case ArgumentType::Object: return message::kObjectExpected;
    case ArgumentType::String: return message::kStringExpected;
    case ArgumentType::Octet: return message::kOctetExpected;
    case ArgumentType::StringOrOctet: return message::kStringOrOctetExpected;
    case ArgumentType::Any: break;
  }
  // Any has no message; require never asks for one, since Any matches every type.
  return nullptr;
}

// hasType passes tvtVoid for a missing argument, so only Any accepts one.
bool typeMatches(tTJSVariantType actual, ArgumentType wanted) {
  switch (wanted) {
    case ArgumentType::Any: return true;
    case ArgumentType::Object: return actual == tvtObject;
    case ArgumentType::String: return actual == tvtString;
    case ArgumentType::Octet: return actual == tvtOctet;
    case ArgumentType::StringOrOctet: return actual == tvtString || actual == tvtOctet;
  }
  return false;
}

}  // namespace

ArgumentReader::ArgumentReader(const tjs_char* functionName, tjs_int numparams, tTJSVariant** param,
                               tjs_int requiredCount)
    : functionName_(functionName), param_(param), count_(numparams < 0 ? 0 : numparams), requiredCount_(requiredCount) {
  traceConstructor(numparams, requiredCount);
}

tjs_error ArgumentReader::checkEntry(const tjs_char* membername) const {
  // A non-null member name means the host asked for a member of the function object rather than
  // calling it.
  if (membername) return TJS_E_MEMBERNOTFOUND;
  return checkCount();
}

tjs_error ArgumentReader::checkCount() const {
  // With requiredCount 2 and one argument the result is TJS_E_BADPARAMCOUNT; requiredCount -1
  // accepts any count.
  if (requiredCount_ >= 0 && count_ < requiredCount_) return TJS_E_BADPARAMCOUNT;
  return TJS_S_OK;
}

const tTJSVariant* ArgumentReader::at(tjs_int index) const {
  // A null param array reads as every argument missing.
  if (index < 0 || index >= count_ || !param_) return nullptr;
  return param_[index];
}

bool ArgumentReader::hasType(tjs_int index, ArgumentType type) const {
  const tTJSVariant* value = at(index);
  return typeMatches(value ? value->Type() : tvtVoid, type);
}

bool ArgumentReader::isValid(tjs_int index) const {
  const tTJSVariant* value = at(index);
  const bool valid = value && value->Type() != tvtVoid;
  traceIsValid(count_, index, valid);
  return valid;
}

const tTJSVariant& ArgumentReader::require(ArgumentType type) {
  // The type check comes first, so a missing or void argument in a typed slot raises the type
  // message; only Any reaches the missing-argument message. The position advances only when both
  // checks pass.
  if (!hasType(position_, type)) raiseForArgument(typeMessage(type), position_);
  if (!isValid(position_)) raiseForArgument(message::kArgumentMissing, position_);
  return *at(position_++);
}

tTVInteger ArgumentReader::requireInteger() { return static_cast<tTVInteger>(requireValue()); }
// Narrowed from 64 bits, keeping the low 32, so 4294967301 reads as 5.
tjs_int ArgumentReader::requireInt32() { return static_cast<tjs_int>(requireInteger()); }
tTVReal ArgumentReader::requireReal() { return static_cast<tTVReal>(requireValue()); }
ttstr ArgumentReader::requireText() { return ttstr(requireValue()); }

const tTJSVariant* ArgumentReader::optional() {
  // The position advances before the check, so a missing argument still uses up its slot and the
  // next read moves on.
  const tjs_int index = position_++;
  return isValid(index) ? at(index) : nullptr;
}
tTVInteger ArgumentReader::optionalInteger(tTVInteger defaultValue) {
  const tTJSVariant* value = optional();
  return value ? static_cast<tTVInteger>(*value) : defaultValue;
}
tjs_int ArgumentReader::optionalInt32(tjs_int defaultValue) {
  const tTJSVariant* value = optional();
  return value ? static_cast<tjs_int>(static_cast<tTVInteger>(*value)) : defaultValue;
}
tTVReal ArgumentReader::optionalReal(tTVReal defaultValue) {
  const tTJSVariant* value = optional();
  return value ? static_cast<tTVReal>(*value) : defaultValue;
}
ttstr ArgumentReader::optionalText(const ttstr& defaultValue) {
  const tTJSVariant* value = optional();
  return value ? ttstr(*value) : defaultValue;
}

void ArgumentReader::raise(const ttstr& message) const { raisePluginError(message, functionName_); }
void ArgumentReader::raise(const tjs_char* format, const ttstr& p1) const { raiseFormatted(format, functionName_, p1); }
void ArgumentReader::raise(const tjs_char* format, const ttstr& p1, const ttstr& p2) const {
  raiseFormatted(format, functionName_, p1, p2);
}
void ArgumentReader::raiseForArgument(const tjs_char* format, tjs_int index) const {
  // Messages number arguments from 1, so index 0 is reported as argument 1.
  raiseFormatted(format, functionName_, ttstr(index + 1));
}

}  // namespace vornex
