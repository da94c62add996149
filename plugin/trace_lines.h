// The trace lines every script-callable call writes to the host log, whatever the options.
#pragma once

#include "abi/tjs_types.h"

namespace vornex {

// "Constructor: num=N req=R"
void traceConstructor(tjs_int count, tjs_int required);
// "IsValid: num=N index=I", then "IsValid: matched" or "IsValid: unmatched".
void traceIsValid(tjs_int count, tjs_int index, bool valid);

// A call writes up to a dozen lines; making each as host strings (numbers, pieces, the
// formatted line) cost several times the call's own work. The lines of calls with up to seven
// arguments are made once per link; others are made when written.
void prepareTraceLines();
void releaseTraceLines();

}  // namespace vornex
