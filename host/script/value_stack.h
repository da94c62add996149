// The values of the running script's activations, stacked like its calls: each frame's local
// slots and the arguments of the calls it makes. Blocks never move, so pointers into them stay
// valid while their owner lives; nothing is allocated per call once the stack has grown.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "host/runtime/variant.h"

namespace host::script {

class ValueStack {
 public:
  // The one stack of this thread.
  static ValueStack& current() {
    if (!currentStack) [[unlikely]]
      currentStack = new ValueStack();
    return *currentStack;
  }
  // Frees this thread's stack; a thread that ran scripts calls it before it ends.
  static void releaseCurrent();

  struct Mark {
    std::size_t block = 0;
    std::size_t used = 0;
  };
  Mark mark() const { return {block_, blocks_.empty() ? 0 : blocks_[block_].used}; }
  // `count` void values, contiguous; they are released by popTo(a mark taken before).
  tTJSVariant* push(std::size_t count) {
    if (!blocks_.empty()) {
      Block& block = blocks_[block_];
      if (block.size - block.used >= count) {
        tTJSVariant* values = block.values.get() + block.used;
        block.used += count;
        return values;
      }
    }
    return pushOnNewBlock(count);
  }
  // Releases every value pushed after `mark`, the newest first. A finalizer that runs meanwhile
  // may push and pop again: the values above the one being released are void by then.
  void popTo(Mark mark) noexcept {
    if (block_ != mark.block) return popBlocks(mark);
    while (blocks_[block_].used > mark.used) {
      Block& block = blocks_[block_];
      tTJSVariant& top = block.values[block.used - 1];
      // Void values (most, once their owner cleared them) need no release; reading just the
      // type also spares the store-to-load stall of copying a value that was just cleared.
      if (top.IsVoid()) {
        --block.used;
        continue;
      }
      tTJSVariant doomed = std::move(block.values[--block.used]);
    }
  }

 private:
  struct Block {
    std::unique_ptr<tTJSVariant[]> values;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  tTJSVariant* pushOnNewBlock(std::size_t count);
  void popBlocks(Mark mark) noexcept;

  std::vector<Block> blocks_;
  std::size_t block_ = 0;

  // A plain pointer rather than a thread_local object: mingw's emulated TLS may free a thread's
  // storage before running its thread_local destructors, so the stack is released explicitly by
  // releaseCurrent() (the runner's script thread) or lives until the process ends (reachable).
  static inline thread_local constinit ValueStack* currentStack = nullptr;
};

// Values pushed for one owner (a frame's slots, a call's arguments), released when it ends.
class StackWindow {
 public:
  explicit StackWindow(std::size_t count)
      : stack_(ValueStack::current()), mark_(stack_.mark()), values_(stack_.push(count)), count_(count) {}
  // The values go first to last, as a vector's would (finalizers run in that order).
  ~StackWindow() {
    for (std::size_t i = 0; i < count_; ++i) values_[i].Clear();
    stack_.popTo(mark_);
  }
  StackWindow(const StackWindow&) = delete;
  StackWindow& operator=(const StackWindow&) = delete;

  tTJSVariant* values() const { return values_; }

 private:
  ValueStack& stack_;
  ValueStack::Mark mark_;
  tTJSVariant* values_;
  std::size_t count_;
};

}  // namespace host::script
