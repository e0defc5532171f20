/*
 * Checks what engine::Event does when its subscribers change while an invoke is walking them: one
 * is added or removed, the list is cleared, an invoke is nested, or the event itself is destroyed.
 * Subscribers append letters to a string, which then spells out who was called and in what order;
 * in the nested tests capitals mark depth 0 and small letters depth 1. The last test counts
 * allocations instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "tests/support/AllocationCount.h"

namespace {

using Calls = std::string;

TEST(EventTest, ASubscriberAddedDuringAnInvokeIsFirstCalledByTheNext) {
  engine::Event<> event;
  Calls calls;
  event.Subscribe([&] {
    calls += 'a';
    // The guard keeps this to one subscription: calls is "a" here in the first invoke but already
    // "aa" in the second.
    if (calls.size() == 1) event.Subscribe([&] { calls += 'b'; });
  });
  event.Invoke();
  EXPECT_EQ(calls, "a");
  event.Invoke();
  EXPECT_EQ(calls, "aab");
}

TEST(EventTest, ASubscriberRemovedDuringAnInvokeIsNotCalledAndIsGoneAfterIt) {
  engine::Event<> event;
  Calls calls;
  // Declared ahead of the first subscriber, which captures it by reference, because the id is
  // known only once the third Subscribe returns.
  engine::Event<>::Id third = 0;
  event.Subscribe([&] {
    calls += 'a';
    event.Unsubscribe(third);
  });
  event.Subscribe([&] { calls += 'b'; });
  third = event.Subscribe([&] { calls += 'c'; });
  event.Invoke();
  EXPECT_EQ(calls, "ab");
  EXPECT_EQ(event.size(), 2u);
  event.Invoke();
  EXPECT_EQ(calls, "abab");
}

// An invoke from inside a call walks the same list: what the inner one removes, the outer one
// does not call either, and the ones after it are still called once each.
TEST(EventTest, AnInvokeWithinAnInvokeKeepsTheOuterWalkInStep) {
  engine::Event<int> event;
  Calls calls;
  engine::Event<int>::Id removed = 0;
  event.Subscribe([&](int depth) {
    calls += depth == 0 ? 'A' : 'a';
    if (depth == 0) event.Invoke(1);
  });
  event.Subscribe([&](int depth) {
    calls += depth == 0 ? 'B' : 'b';
    if (depth == 1) event.Unsubscribe(removed);
  });
  removed = event.Subscribe([&](int depth) { calls += depth == 0 ? 'C' : 'c'; });
  event.Subscribe([&](int depth) { calls += depth == 0 ? 'D' : 'd'; });
  // The outer A starts the inner walk, which gives a, b and d since b removes the third subscriber
  // on its way; the outer walk then resumes with B and D.
  event.Invoke(0);
  EXPECT_EQ(calls, "AabdBD");
  EXPECT_EQ(event.size(), 3u);
}

TEST(EventTest, ClearingDuringAnInvokeStopsTheCallsStillToCome) {
  engine::Event<> event;
  Calls calls;
  event.Subscribe([&] {
    calls += 'a';
    event.Clear();
  });
  event.Subscribe([&] { calls += 'b'; });
  event.Invoke();
  EXPECT_EQ(calls, "a");
  EXPECT_TRUE(event.empty());
  event.Subscribe([&] { calls += 'c'; });
  event.Invoke();
  EXPECT_EQ(calls, "ac");
}

// The owner of an event may go in one of its calls: the call in progress finishes (its callable
// is held for it) and no other is made.
TEST(EventTest, AnEventDestroyedByOneOfItsCallsMakesNoFurtherCalls) {
  auto event = std::make_unique<engine::Event<>>();
  Calls calls;
  std::string held = "held";
  // held is captured by value, so it lives in the callable: reading it after the reset works only
  // because the callable outlives the event.
  event->Subscribe([&, held] {
    event.reset();
    calls += held;
  });
  event->Subscribe([&] { calls += 'b'; });
  event->Invoke();
  EXPECT_EQ(calls, "held");
  EXPECT_FALSE(event);
}

TEST(EventTest, AnEventDestroyedDuringANestedInvokeStopsTheOuterOneToo) {
  auto event = std::make_unique<engine::Event<int>>();
  Calls calls;
  event->Subscribe([&](int depth) {
    calls += depth == 0 ? 'A' : 'a';
    if (depth == 0) event->Invoke(1);
  });
  event->Subscribe([&](int depth) {
    calls += depth == 0 ? 'B' : 'b';
    // Two walks are in progress here and both must stop: neither c nor B may follow.
    if (depth == 1) event.reset();
  });
  event->Subscribe([&](int depth) { calls += depth == 0 ? 'C' : 'c'; });
  event->Invoke(0);
  EXPECT_EQ(calls, "Aab");
}

TEST(EventTest, AnInvokeAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  engine::Event<int> event;
  int sum = 0;
  for (int i = 0; i < 8; ++i) event.Subscribe([&sum, i](int v) { sum += v * i; });
  std::uint64_t allocations = 0;
  {
    // Subscribing may allocate, so it is done before counting begins.
    const testsupport::AllocationCount counting;
    event.Invoke(1);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(sum, 28);
}

}  // namespace
