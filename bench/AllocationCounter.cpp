/*
 * Keeps running totals of allocations and their bytes, which a caller reads before and after some
 * work and subtracts.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<std::uint64_t> g_count{0};
std::atomic<std::uint64_t> g_bytes{0};
}  // namespace

void NoteAllocation(std::size_t bytes) {
  // Relaxed order loses no increment; it only leaves the two totals unordered against each other.
  g_count.fetch_add(1, std::memory_order_relaxed);
  g_bytes.fetch_add(bytes, std::memory_order_relaxed);
}

AllocationCounter AllocationCounter::Now() {
  return {g_count.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)};
}

#include "tools/alloc/CountingOperatorNew.h"
