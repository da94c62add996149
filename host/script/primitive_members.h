// Members of values that are not objects: strings (length, charAt, indexOf, ...) and octets
// (length), and indexing a string by character.
#pragma once

#include <string_view>

#include "host/runtime/variant.h"

namespace host::script {

// False when the value has no such member.
bool readPrimitiveMember(const tTJSVariant& value, std::u16string_view name, tTJSVariant& result);
bool callPrimitiveMember(const tTJSVariant& value, std::u16string_view name, tjs_int numparams, tTJSVariant** param,
                         tTJSVariant& result);
// "abc"[1] is "b"; out of range gives void. False for values other than strings.
bool readPrimitiveIndex(const tTJSVariant& value, tTVInteger index, tTJSVariant& result);

}  // namespace host::script
