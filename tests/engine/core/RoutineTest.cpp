/*
 * Runs coroutines and delayed calls on components and checks at which frame they resume and what
 * ends them early. StartCoroutine runs a routine up to its first wait within the call; after that
 * Frame() resumes it once the wait is over. The tests choose the frame length and the time scale
 * so that the expected frame can be counted by hand, and read the outcome from Trace(), a counter
 * or the log.
 */
#include <gmock/gmock.h>

#include "CoreTestSupport.h"
#include "TestComponents.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/CaseNames.h"

using ::testing::ElementsAre;

namespace coretest {
namespace {

class Host : public engine::Component {
 public:
  engine::Routine WaitScaled(float seconds) {
    Trace().push_back("begin");
    co_await engine::WaitForSeconds{seconds};
    Trace().push_back("scaled@" + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine WaitReal(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    Trace().push_back("real@" + std::to_string(engine::Time::frameCount()));
  }
  // Never ends by itself; ticks goes up each time it is resumed, which shows whether it is still
  // being run.
  engine::Routine Forever() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
  engine::Routine AtEndOfFrame() {
    co_await engine::EndOfFrame{};
    Trace().push_back("end-of-frame");
  }
  engine::Routine Parent() {
    // The child is started as a routine of its own, and awaiting what StartCoroutine returns holds
    // the parent until the child ends.
    co_await StartCoroutine(WaitScaled(0.05f));
    Trace().push_back("parent-after-child");
  }
  engine::Routine Throws() {
    // The wait moves the throw out of the StartCoroutine call and into a later frame.
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  }
  void LateUpdate() override {
    if (recordLate) Trace().push_back("late-update");
  }
  int ticks = 0;
  bool recordLate = false;
};

using Routines = EngineTest;

Host* makeHost() { return engine::World::CreateGameObject("host")->AddComponent<Host>(); }

TEST_F(Routines, StartingRunsToTheFirstWaitAtOnce) {
  Host* h = makeHost();
  h->StartCoroutine(h->WaitScaled(1.0f));
  EXPECT_THAT(Trace(), ElementsAre("begin"));
}

// Frames of 0.1 s: a 1 s scaled wait ends after 10 frames at scale 1, 20 at 0.5, never at 0.
struct ScaleCase {
  const char* name;
  float scale;
  int frames;
  bool done;
};

// gtest finds this through the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
class ScaledWaits : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledWaits, StretchWithTheTimeScale) {
  Host* h = makeHost();
  engine::Time::SetTimeScale(GetParam().scale);
  h->StartCoroutine(h->WaitScaled(1.0f));
  // The trace already holds "begin", so size 1 means still waiting and 2 means done. At half scale
  // each frame adds 0.05 s: 19 frames make 0.95 s and the twentieth completes the second.
  Frames(GetParam().frames - 1, 0.1);
  EXPECT_EQ(Trace().size(), 1u) << "one frame early is too early";
  Frames(1, 0.1);
  EXPECT_EQ(Trace().size(), GetParam().done ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWaits,
                         ::testing::Values(ScaleCase{"at scale 1 it ends after 10 frames", 1.0f, 10, true},
                                           ScaleCase{"at half scale it ends after 20 frames", 0.5f, 20, true},
                                           ScaleCase{"at double scale it ends after 5 frames", 2.0f, 5, true},
                                           ScaleCase{"at scale 0 it never ends", 0.0f, 50, false}),
                         testsupport::NameOfCase{});

TEST_F(Routines, RealTimeWaitsIgnoreTheTimeScale) {
  Host* h = makeHost();
  engine::Time::SetTimeScale(0.0f);
  h->StartCoroutine(h->WaitReal(0.5f));
  Frames(5, 0.1);
  EXPECT_THAT(Trace(), ElementsAre("real@5"));
}

TEST_F(Routines, StopWithTheHostObjectButNotWithTheComponent) {
  Host* h = makeHost();
  h->StartCoroutine(h->Forever());
  Frames(3);
  const int ticks = h->ticks;
  h->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(h->ticks, ticks + 3) << "a disabled component's routines go on";

  h->SetEnabled(true);
  // Switching the object off and on again with no frame in between is enough to end the routine;
  // reactivation does not revive it.
  h->gameObject().SetActive(false);
  h->gameObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(h->ticks, ticks + 3) << "deactivation ended it for good";
  EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, StopWhenTheHostIsDestroyed) {
  Host* h = makeHost();
  h->StartCoroutine(h->WaitScaled(0.1f));
  engine::World::Destroy(&h->gameObject());
  // At 1/60 s a frame the 0.1 s wait would be over well within 20 frames, so the missing second
  // entry means the routine was stopped.
  Frames(20);
  EXPECT_THAT(Trace(), ElementsAre("begin"));
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterTheLateUpdatesOfTheSameFrame) {
  Host* h = makeHost();
  Frames(1);
  h->recordLate = true;
  h->StartCoroutine(h->AtEndOfFrame());
  Frames(1);
  EXPECT_THAT(Trace(), ElementsAre("late-update", "end-of-frame"));
}

TEST_F(Routines, AwaitingAChildWaitsForItToEnd) {
  Host* h = makeHost();
  h->StartCoroutine(h->Parent());
  // The child's 0.05 s takes three frames of 0.02 s. The three entries are "begin", the child's
  // "scaled@" line and the parent's own.
  Frames(10, 0.02);
  ASSERT_EQ(Trace().size(), 3u);
  EXPECT_EQ(Trace()[2], "parent-after-child");
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
  Host* h = makeHost();
  engine::LogCapture log;
  h->StartCoroutine(h->Throws());
  Frames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Routine failed: boom"));
  EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  Host* h = makeHost();
  h->gameObject().SetActive(false);
  engine::LogCapture log;
  EXPECT_FALSE(h->StartCoroutine(h->Forever()));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cannot start"), 1);
}

class Caller : public engine::Component {
 public:
  int calls = 0;
};

TEST_F(Routines, DelayedCallsRunOnScaledTimeAndCancelByName) {
  auto* c = engine::World::CreateGameObject("caller")->AddComponent<Caller>();
  c->Invoke("fade", 0.5f, [c] { ++c->calls; });
  // Adds 100, so a call that fired despite being cancelled would show in the same counter as 101.
  c->Invoke("other", 0.5f, [c] { c->calls += 100; });
  EXPECT_TRUE(c->IsInvoking("fade"));
  c->CancelInvoke("other");
  // Four frames make 0.4 s, short of the delay; the fifth reaches 0.5 s.
  Frames(4, 0.1);
  EXPECT_EQ(c->calls, 0);
  Frames(1, 0.1);
  EXPECT_EQ(c->calls, 1);
  EXPECT_FALSE(c->IsInvoking("fade"));
}

TEST_F(Routines, DelayedCallsDieWithTheirOwner) {
  auto* c = engine::World::CreateGameObject("caller")->AddComponent<Caller>();
  // A local flag, since the component is gone by the time the result is checked.
  bool called = false;
  c->Invoke("late", 0.1f, [&called] { called = true; });
  engine::World::Destroy(&c->gameObject());
  Frames(10, 0.1);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace coretest
