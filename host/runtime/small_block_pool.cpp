// Free lists of small blocks, one set per thread.
#include "host/runtime/small_block_pool.h"

#include <new>
#include <utility>

namespace host {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kSizeStep = 32;  // blocks come in sizes of 32, 64, 96, ... 1024 bytes
constexpr std::size_t kSizeCount = 32;
constexpr std::size_t kMaxKeptBytesPerSize = 16 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, trivially destroyed: mingw's emulated TLS may free a thread's storage before its
// thread_local destructors run, so the lists are emptied explicitly by releaseThreadSmallBlocks().
struct BlockLists {
  FreeBlock* heads[kSizeCount];
  int kept[kSizeCount];
};

thread_local constinit BlockLists lists = {};

void* take(std::size_t size) {
  FreeBlock*& head = lists.heads[size];
  if (!head) return ::operator new((size + 1) * kSizeStep);
  --lists.kept[size];
  return std::exchange(head, head->next);
}

void give(void* block, std::size_t size) {
  if (static_cast<std::size_t>(lists.kept[size]) * (size + 1) * kSizeStep >= kMaxKeptBytesPerSize) {
    ::operator delete(block);
    return;
  }
  ++lists.kept[size];
  lists.heads[size] = new (block) FreeBlock{lists.heads[size]};
}

// The size a block of `bytes` comes in; kSizeCount when it is too large to recycle.
std::size_t sizeOf(std::size_t bytes) {
  return kRecycle && bytes <= kSizeStep * kSizeCount ? (bytes - 1) / kSizeStep : kSizeCount;
}

}  // namespace

void* allocateSmallBlock(std::size_t bytes) {
  const std::size_t size = sizeOf(bytes);
  return size < kSizeCount ? take(size) : ::operator new(bytes);
}

void freeSmallBlock(void* block, std::size_t bytes) {
  const std::size_t size = sizeOf(bytes);
  if (size < kSizeCount)
    give(block, size);
  else
    ::operator delete(block);
}

void releaseThreadSmallBlocks() {
  for (std::size_t size = 0; size < kSizeCount; ++size) {
    FreeBlock*& head = lists.heads[size];
    while (head) ::operator delete(std::exchange(head, head->next));
    lists.kept[size] = 0;
  }
}

}  // namespace host
