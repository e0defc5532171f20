#pragma once

#include <cstddef>
#include <cstdint>

// Heap allocations made through operator new in the benchmark program (it replaces the global
// operators), so that a benchmark can report how many a frame makes and how many bytes.
struct AllocationCounter {
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;

  // The totals since the program started.
  static AllocationCounter Now();
};
