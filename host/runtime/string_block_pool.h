// Memory for the text blocks of strings. Short blocks are recycled through small free lists per
// size: a script's strings are mostly short and short-lived (trace lines, numbers as text), and
// a list costs less than the allocator's round trip. Under AddressSanitizer every block comes from
// the allocator, so a use after release is still caught.
#pragma once

#include <cstddef>

namespace host {

void* allocateStringBlock(std::size_t bytes);
// `bytes` may be less than was asked for at allocation, never more.
void freeStringBlock(void* block, std::size_t bytes);
// Returns this thread's recycled blocks to the allocator; a thread that ran scripts calls it
// before it ends.
void releaseThreadStringBlocks();

}  // namespace host
