#pragma once

#include <cstdint>

namespace testsupport {

// Counts the heap allocations made through operator new on this thread while it lives (the test
// program replaces the global operators). Under AddressSanitizer the sanitizer's own operators
// stay in place and nothing is counted: available() says so, and a test skips.
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  static bool available();
  std::uint64_t count() const;

 private:
  std::uint64_t start_;
  bool wasCounting_;
};

}  // namespace testsupport
