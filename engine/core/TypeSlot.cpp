/*
 * Hands out 0, 1, 2 and so on atomically, so concurrent callers get different numbers.
 */
#include "engine/core/TypeSlot.h"

#include <atomic>

namespace engine {

std::size_t TypeSlot::next() {
  static std::atomic<std::size_t> count{0};
  return count.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
