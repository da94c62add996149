// Block-wise growth of the value stack.
#include "host/script/value_stack.h"

#include <algorithm>

namespace host::script {
namespace {

constexpr std::size_t kBlockValues = 4096;

}  // namespace

void ValueStack::releaseCurrent() {
  delete currentStack;
  currentStack = nullptr;
}

tTJSVariant* ValueStack::pushOnNewBlock(std::size_t count) {
  if (blocks_.empty()) blocks_.push_back(Block{std::make_unique<tTJSVariant[]>(kBlockValues), kBlockValues, 0});
  Block* block = &blocks_[block_];
  if (block->size - block->used < count) {
    // The rest of this block stays unused until the stack comes back below it.
    ++block_;
    if (block_ == blocks_.size()) blocks_.emplace_back();
    block = &blocks_[block_];
    if (block->size < count) {  // blocks above the top hold nothing, so a short one is replaced
      const std::size_t size = std::max(count, kBlockValues);
      block->values = std::make_unique<tTJSVariant[]>(size);
      block->size = size;
    }
  }
  tTJSVariant* values = block->values.get() + block->used;
  block->used += count;
  return values;
}

void ValueStack::popBlocks(Mark mark) noexcept {
  // Indexed afresh after every release: a finalizer's pushes may grow blocks_.
  for (;;) {
    const std::size_t floor = block_ == mark.block ? mark.used : 0;
    while (blocks_[block_].used > floor) {
      Block& block = blocks_[block_];
      tTJSVariant doomed = std::move(block.values[--block.used]);
    }
    if (block_ == mark.block) return;
    --block_;
  }
}

}  // namespace host::script
