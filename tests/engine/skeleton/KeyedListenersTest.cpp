#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/skeleton/KeyedListeners.h"
#include "tests/support/AllocationCount.h"

namespace {

// Listeners that change the list while it is being called: each sees what the rules say, and
// a list that goes during its own call makes no further calls.
TEST(KeyedListenersTest, ChangesMadeWhileCallingTakeEffectAsTheirRulesSay) {
  engine::KeyedListeners<int> listeners;
  std::string calls;
  const int a = 0, b = 0, c = 0;
  listeners.Add(&a, [&](int) {
    calls += 'A';
    listeners.Remove(&b);                                  // not called afterwards
    listeners.Add(&c, [&](int) { calls += 'n'; });         // replaces C: the new one from the next call on
    listeners.Add(&a, [&](int) { calls += 'a'; });         // replaces itself
  });
  listeners.Add(&b, [&](int) { calls += 'B'; });
  listeners.Add(&c, [&](int) { calls += 'C'; });
  listeners.Invoke(0);
  EXPECT_EQ(calls, "A");
  EXPECT_EQ(listeners.size(), 2u);
  EXPECT_FALSE(listeners.Contains(&b));
  calls.clear();
  listeners.Invoke(0);
  EXPECT_EQ(calls, "na");

  auto owned = std::make_unique<engine::KeyedListeners<int>>();
  calls.clear();
  owned->Add(&a, [&](int) {
    calls += 'X';
    owned.reset();
  });
  owned->Add(&b, [&](int) { calls += 'Y'; });
  owned->Invoke(0);
  EXPECT_EQ(calls, "X");

  engine::KeyedListeners<int> cleared;
  calls.clear();
  cleared.Add(&a, [&](int) {
    calls += 'P';
    cleared.Clear();
  });
  cleared.Add(&b, [&](int) { calls += 'Q'; });
  cleared.Invoke(0);
  cleared.Invoke(0);
  EXPECT_EQ(calls, "P");
  EXPECT_EQ(cleared.size(), 0u);
}

TEST(KeyedListenersTest, ACallAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  engine::KeyedListeners<int> listeners;
  int keys[8] = {};
  int sum = 0;
  for (int i = 0; i < 8; ++i) listeners.Add(&keys[i], [&sum, i](int v) { sum += v * i; });
  std::uint64_t allocations = 0;
  {
    const testsupport::AllocationCount counting;
    listeners.Invoke(1);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(sum, 28);
}

}  // namespace
