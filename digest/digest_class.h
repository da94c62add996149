// The script class Digest: md5, sha1, sha256 and ripemd160 of a string or octet as hex text.
#pragma once

#include "abi/dispatch.h"

namespace vornex {

// The class object, with one reference for the caller.
iTJSDispatch2* createDigestClass();

}  // namespace vornex
