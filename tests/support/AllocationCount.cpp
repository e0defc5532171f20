#include "tests/support/AllocationCount.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VELMORA_COUNT_ALLOCATIONS
#define VELMORA_COUNT_ALLOCATIONS 1
#endif

namespace {
// Per thread: the engine's workers allocate at their own pace, and only the frame's thread counts.
thread_local bool t_counting = false;
thread_local std::uint64_t t_count = 0;
}  // namespace

namespace testsupport {

AllocationCount::AllocationCount() : start_(t_count), wasCounting_(t_counting) { t_counting = true; }
AllocationCount::~AllocationCount() { t_counting = wasCounting_; }
bool AllocationCount::available() { return VELMORA_COUNT_ALLOCATIONS != 0; }
std::uint64_t AllocationCount::count() const { return t_count - start_; }

}  // namespace testsupport

#if VELMORA_COUNT_ALLOCATIONS
void NoteAllocation(std::size_t /*bytes*/) {
  if (t_counting) ++t_count;
}

#include "tools/alloc/CountingOperatorNew.h"
#endif
