/*
 * Drives tweens with fixed time steps and checks the values, callbacks and handle states they
 * produce. The fixture owns an engine and advances it by whole frames, by default of 0.1 s, so
 * expected positions follow from frame count times step; manual tweens are moved by a separate
 * update call instead. Partway checks mainly use linear easing, which keeps the arithmetic simple.
 * Further tests cover sequences, replacing and killing tweens, and coroutines that wait for a
 * tween to finish.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/CaseNames.h"

using ::testing::ElementsAre;

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::UpdateMode;
using engine::Vector3;

class TweenTest : public ::testing::Test {
 protected:
  engine::Engine engine_;
  engine::Transform& make(const char* name = "box") { return engine::World::CreateGameObject(name)->transform(); }
  // With the default step, n frames are n tenths of a second, so frames(5) reaches the middle of a
  // 1 s tween.
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine_.Frame(dt);
  }
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by value, so the curves must stay contiguous between Linear and InOutBounce;
  // one added outside that range is not checked here.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(engine::Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
    EXPECT_NEAR(engine::Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << e;
  }
  EXPECT_FLOAT_EQ(engine::Easing::Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(engine::Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(engine::Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST_F(TweenTest, MoveUsesTheDefaultEaseAndLandsExactly) {
  auto& t = make();
  bool completed = false;
  Tweens::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
  frames(5);
  // No ease was set, so the expected value goes through the default curve rather than being a
  // plain 5.
  EXPECT_NEAR(t.position().x, 10.0f * engine::Easing::Evaluate(engine::Tween::k_DefaultEase, 0.5f), 1e-4f);
  frames(5);
  EXPECT_FLOAT_EQ(t.position().x, 10.0f);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ZeroDurationLandsAtOnce) {
  auto& t = make();
  auto h = Tweens::LocalMoveY(t, 3.0f, 0.0f);
  frames(1);
  EXPECT_FLOAT_EQ(t.localPosition().y, 3.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
  auto& t = make();
  Tweens::MoveX(t, 4.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  t.SetPosition({1, 0, 0});  // start values are read on the first play, after the delay
  frames(5);
  EXPECT_FLOAT_EQ(t.position().x, 1.0f);
  frames(5);
  // The move runs from 1, the position at first play, to 4; half of its second gives 1 + 3 * 0.5 =
  // 2.5.
  EXPECT_NEAR(t.position().x, 2.5f, 1e-4f);
}

struct LoopCase {
  const char* name;
  LoopType type;
  float expectedAfterOneAndAQuarter;  // x after 1.25 cycles of a linear 0 -> 2 move
  float expectedEnd;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, EachKindContinuesItsOwnWayAndCallsBackPerCycle) {
  auto& t = make();
  int steps = 0;
  bool completed = false;
  Tweens::LocalMoveX(t, 2.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(3, GetParam().type)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { completed = true; });
  // 25 steps of 0.05 s are 1.25 s, one full cycle and a quarter of the next; the 35 more below
  // reach the end of the third cycle at 3 s. The last cycle counts as a step too.
  frames(25, 0.05);
  EXPECT_NEAR(t.localPosition().x, GetParam().expectedAfterOneAndAQuarter, 1e-4f);
  EXPECT_EQ(steps, 1);
  frames(35, 0.05);
  EXPECT_NEAR(t.localPosition().x, GetParam().expectedEnd, 1e-4f);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(completed);
}

// A quarter into the second cycle of a 0 to 2 move, restart gives 0.5, yoyo is on its way back at
// 2 - 0.5, and incremental is at 2 + 0.5. After three cycles yoyo has ended on a forward pass at
// 2, while incremental has added 2 three times.
INSTANTIATE_TEST_SUITE_P(Kinds, Loops,
                         ::testing::Values(LoopCase{"restart jumps back to the start", LoopType::Restart, 0.5f, 2.0f},
                                           LoopCase{"yoyo turns back", LoopType::Yoyo, 1.5f, 2.0f},
                                           LoopCase{"incremental carries on from the end", LoopType::Incremental, 2.5f, 6.0f}),
                         testsupport::NameOfCase{});

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  auto& t = make();
  int steps = 0;
  auto h = Tweens::PunchScale(t, {0.08f, 0.08f, 0}, 0.5f, 1, 1.0f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  // 2 s hold four cycles of 0.5 s, and a loop count of -1 keeps going after them.
  frames(20);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsDone());
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbacksRunInTimelineOrder) {
  auto& a = make("a");
  auto& b = make("b");
  std::vector<std::string> log;
  // Timeline: a moves from 0 to 1 s, b joins it at 0, the interval runs to 1.5 s and the second
  // callback sits there. The insert covers 0.5 to 1 s, so it adds nothing to the length.
  auto seq = Tweens::NewSequence();
  seq.AppendCallback([&] { log.push_back("start@" + std::to_string(engine::Time::frameCount())); })
      .Append(Tweens::LocalMoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear))
      .Join(Tweens::LocalMoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("after-interval@" + std::to_string(engine::Time::frameCount())); })
      .Insert(0.5f, Tweens::LocalMoveY(b, 2.0f, 0.5f).SetEase(Ease::Linear));
  seq.OnComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  frames(5);
  EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.localPosition().x, 1.0f, 1e-4f) << "joined: ran alongside, over its own 0.5 s";
  frames(3);
  // At 0.8 s the inserted move is 0.3 s into its 0.5 s: 2 * 0.6 = 1.2.
  EXPECT_NEAR(b.localPosition().y, 1.2f, 1e-4f) << "inserted at 0.5 s";
  frames(7);
  EXPECT_THAT(log, ElementsAre("start@1", "after-interval@15", "done"));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ALoopingSequenceRestartsItsChildrenAndRepeatsItsCallbacks) {
  auto& a = make();
  int calls = 0;
  auto seq = Tweens::NewSequence();
  seq.AppendCallback([&] { ++calls; }).Append(Tweens::LocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear));
  seq.SetLoops(3, LoopType::Restart).SetUpdate(UpdateMode::Manual);
  // 7 updates make 0.7 s: one cycle of 0.5 s and 0.2 s of the next, so x is 0.2 / 0.5 = 0.4 and
  // the opening callback has run twice.
  for (int i = 0; i < 7; ++i) Tweens::ManualUpdate(0.1f, 0.1f);
  EXPECT_NEAR(a.localPosition().x, 0.4f, 1e-4f) << "second cycle, 0.2 s in";
  EXPECT_EQ(calls, 2);
  frames(10);
  EXPECT_NEAR(a.localPosition().x, 0.4f, 1e-4f) << "manual: frames do not move it";
  // 1 s more would be 1.7 s, past the 1.5 s of three cycles, so the sequence finishes.
  for (int i = 0; i < 10; ++i) Tweens::ManualUpdate(0.1f, 0.1f);
  EXPECT_FLOAT_EQ(a.localPosition().x, 1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceChildDelayAndPrependShiftTheTimeline) {
  auto& a = make();
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalMoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f));
  // Prepending moves what is already there: 0.5 s of interval, 0.5 s of child delay and the 1 s
  // move make 2 s, with motion starting at 1 s.
  seq.PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  frames(10);
  EXPECT_NEAR(a.localPosition().x, 0.0f, 1e-4f);
  frames(5);
  EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, NestedSequencesReadStartValuesWhenReached) {
  auto& a = make();
  auto inner = Tweens::NewSequence();
  inner.Append(Tweens::LocalMoveX(a, 2.0f, 0.5f).SetEase(Ease::Linear));
  auto outer = Tweens::NewSequence();
  outer.Append(Tweens::LocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear)).Append(inner);
  frames(5);
  EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-4f);
  frames(3);
  // The inner move is 0.3 s into its 0.5 s: 1 + 1 * 0.6 = 1.6. A start value read at creation
  // would give 2 * 0.6 = 1.2.
  EXPECT_NEAR(a.localPosition().x, 1.6f, 1e-4f) << "the inner move starts from where the first left off";
  frames(2);
  EXPECT_NEAR(a.localPosition().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, PausedNoAutoKillSequencePlaysForwardAndBackwards) {
  auto& door = make();
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::LocalRotate(door, -90.0f, 0.5f).SetEase(Ease::Linear));
  seq.SetAutoKill(false);
  seq.Pause();
  frames(3);
  EXPECT_FLOAT_EQ(door.localRotation(), 0.0f);
  seq.PlayForward();
  frames(6);
  EXPECT_FLOAT_EQ(door.localRotation(), -90.0f);
  EXPECT_TRUE(seq.IsActive()) << "auto-kill off keeps it";
  EXPECT_FALSE(seq.IsPlaying());
  // The six frames above ran 0.1 s past the end, yet the position is held at 0.5 s: two frames
  // backwards reach 0.3 s, and -90 * 0.6 = -54.
  seq.PlayBackwards();
  frames(2);
  EXPECT_NEAR(door.localRotation(), -54.0f, 1e-3f);
  frames(4);
  EXPECT_FLOAT_EQ(door.localRotation(), 0.0f);
  EXPECT_FALSE(seq.IsPlaying());
  seq.Restart();
  frames(5);
  EXPECT_FLOAT_EQ(door.localRotation(), -90.0f);
  seq.Rewind();
  EXPECT_FLOAT_EQ(door.localRotation(), 0.0f);
  seq.Kill();
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndKillFiresOnKill) {
  auto& a = make();
  std::vector<std::string> log;
  auto h = Tweens::LocalMoveX(a, 5.0f, 1.0f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
  // Acts at once, with no frame run. With auto-kill left on, finishing also kills, and the order
  // complete then kill is part of the check.
  h.Complete();
  EXPECT_FLOAT_EQ(a.localPosition().x, 5.0f);
  EXPECT_THAT(log, ElementsAre("complete", "kill"));
  EXPECT_TRUE(h.IsDone());
}

TEST_F(TweenTest, PathPassesThroughItsPointsRelativeAndSpeedBased) {
  auto& a = make();
  a.SetPosition({1, 1, 0});
  // Relative points are added to the start (1,1), so the path goes through (3,1) to (5,1). The 2.0
  // is a speed here: 4 units take 2 s, and 1 s of travel is at x = 3.
  auto h = Tweens::Path(a, {{2, 0, 0}, {4, 0, 0}}, 2.0f, 10).SetRelative().SetSpeedBased().SetEase(Ease::Linear);
  frames(1, 0.05);
  EXPECT_NEAR(h.Duration(), 2.0f, 1e-3f) << "4 units at 2 units/s";
  frames(19, 0.05);
  EXPECT_NEAR(a.position().x, 3.0f, 1e-2f);
  EXPECT_NEAR(a.position().y, 1.0f, 1e-2f);
  frames(21, 0.05);
  EXPECT_NEAR(a.position().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, ShakesAndPunchesComeBackToRest) {
  auto& a = make();
  a.SetLocalPosition({2, 3, 0});
  Tweens::ShakePosition(a, 0.5f, {0.3f, 0.3f, 0}, 12, 90.0f, false);
  auto& b = make();
  Tweens::PunchScale(b, {0.5f, 0.5f, 0}, 1.0f, 3, 1.0f);
  frames(2);
  EXPECT_NE(a.localPosition(), Vector3(2, 3, 0));
  EXPECT_NE(b.localScale(), Vector3::one());
  frames(10);
  EXPECT_EQ(a.localPosition(), Vector3(2, 3, 0));
  EXPECT_EQ(b.localScale(), Vector3::one());
}

TEST_F(TweenTest, ScaledFreezesAtTimeScaleZeroUnscaledMovesManualWaitsForItsCall) {
  auto& s = make("scaled");
  auto& u = make("unscaled");
  auto& m = make("manual");
  Tweens::LocalMoveX(s, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalMoveX(u, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateMode::Unscaled);
  Tweens::LocalMoveX(m, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateMode::Manual);
  engine::Time::SetTimeScale(0.0f);
  frames(5);
  EXPECT_FLOAT_EQ(s.localPosition().x, 0.0f);
  EXPECT_NEAR(u.localPosition().x, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(m.localPosition().x, 0.0f);
  // The first argument is the time that moves this tween: 0.25 of 1 s gives 0.25, where the second
  // would give 0.1.
  Tweens::ManualUpdate(0.25f, 0.1f);
  EXPECT_NEAR(m.localPosition().x, 0.25f, 1e-4f);
  // The scale is set through a static call rather than on the fixture, so it is put back.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, KillByTargetAndANewTweenOnTheSamePropertyReplaceTheOld) {
  auto& a = make();
  auto first = Tweens::LocalMoveX(a, 5.0f, 1.0f);
  auto other = Tweens::Scale(a, 2.0f, 1.0f);
  auto second = Tweens::LocalMove(a, {-5, 0, 0}, 1.0f);
  EXPECT_FALSE(first.IsActive()) << "the local x overlaps the new local move";
  EXPECT_TRUE(other.IsActive());
  // The first tween was already replaced, so the count covers the scale and the second move.
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_FALSE(second.IsActive());
  EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTargetOrOwner) {
  auto* target = engine::World::CreateGameObject("target");
  auto* owner = engine::World::CreateGameObject("owner");
  int calls = 0;
  // Destroying the target ends the tween without running OnKill, yet IsDone still turns true, so
  // code that polls the handle can stop waiting.
  auto onTarget = Tweens::LocalMoveX(target->transform(), 1.0f, 1.0f).OnKill([&] { ++calls; });
  float value = 0.0f;
  auto owned = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetOwner(*owner);
  frames(1);
  engine::World::Destroy(target);
  engine::World::Destroy(owner);
  frames(2);
  EXPECT_FALSE(onTarget.IsActive());
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(onTarget.IsDone());
}

class Awaiter : public engine::Component {
 public:
  engine::Routine FadeThenMark(engine::TweenHandle tween) {
    co_await tween;
    doneAt = engine::Time::frameCount();
  }
  std::uint64_t doneAt = 0;
};

TEST_F(TweenTest, ARoutineAwaitsCompletion) {
  auto& a = make();
  auto* host = engine::World::CreateGameObject("host")->AddComponent<Awaiter>();
  host->StartCoroutine(host->FadeThenMark(Tweens::LocalMoveX(a, 1.0f, 0.5f)));
  // 0.4 s is short of the 0.5 s tween and the 0.6 s reached below is past it, so the exact resume
  // frame is left open within that margin.
  frames(4);
  EXPECT_EQ(host->doneAt, 0u);
  frames(2);
  EXPECT_NE(host->doneAt, 0u);
}

// The handle is passed by value and kept in the coroutine frame, but done is a reference, so the
// caller's flag must outlive the task.
engine::Task<void> awaitInTask(engine::TweenHandle tween, bool& done) {
  co_await tween;
  done = true;
}

TEST_F(TweenTest, ATaskAwaitsCompletion) {
  auto& a = make();
  bool done = false;
  auto task = awaitInTask(Tweens::LocalMoveX(a, 1.0f, 0.3f), done);
  frames(2);
  EXPECT_FALSE(done);
  frames(3);
  EXPECT_TRUE(done);
  EXPECT_TRUE(task.IsDone());
}

TEST_F(TweenTest, SpeedBasedMovesTakeDistanceOverSpeed) {
  auto& a = make();
  auto h = Tweens::LocalMove(a, {3, 4, 0}, 10.0f).SetSpeedBased().SetEase(Ease::Linear);
  frames(1, 0.1);
  // The distance from (0,0) to (3,4) is 5, which at speed 10 takes 0.5 s; one frame is a fifth of
  // that, so x = 3 * 0.2 = 0.6.
  EXPECT_FLOAT_EQ(h.Duration(), 0.5f);
  EXPECT_NEAR(a.localPosition().x, 0.6f, 1e-4f);
  auto& b = make();
  Tweens::LocalMoveX(b, 3.0f, 0.0f).SetSpeedBased();
  frames(1);
  EXPECT_FLOAT_EQ(b.localPosition().x, 3.0f) << "a speed of 0 never divides: it lands at once";
  auto& c = make();
  Tweens::LocalMoveX(c, 8.0f, 2.0f).SetSpeedBased().Complete();
  EXPECT_FLOAT_EQ(c.localPosition().x, 8.0f) << "completing before the start still lands on the end";
}

TEST_F(TweenTest, PrependAndCallbacksAtTimes) {
  auto& a = make();
  std::vector<std::string> log;
  auto seq = Tweens::NewSequence();
  // Prepend pushes the x move to the second half and the y move takes the first. The inserted
  // callback is added last, so its 0.75 s counts on the shifted timeline and falls inside the x
  // move.
  seq.Append(Tweens::LocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("second"); }))
      .Prepend(Tweens::LocalMoveY(a, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("first"); }))
      .PrependCallback([&] { log.push_back("begin"); })
      .InsertCallback(0.75f, [&] { log.push_back("at-0.75"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  frames(5);
  EXPECT_NEAR(a.localPosition().y, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(a.localPosition().x, 0.0f);
  frames(5);
  EXPECT_THAT(log, ElementsAre("begin", "first", "at-0.75", "second"));
}

TEST_F(TweenTest, HidingThenRevealingEndsShownBecauseTheNewScaleTweenKillsTheOld) {
  auto& prop = make();
  bool hidden = false;
  Tweens::Scale(prop, 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete([&] { hidden = true; });
  frames(2);
  // The hide still has 0.3 s to go here. The new scale tween replaces it, so its OnComplete does
  // not run and hidden stays false.
  Tweens::Scale(prop, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
  frames(10);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(prop.localScale(), Vector3::one());
}

TEST_F(TweenTest, KillWithCompleteLandsOnTheEnd) {
  auto& a = make();
  auto h = Tweens::LocalMoveX(a, 2.0f, 1.0f);
  frames(2);
  // Passing true jumps to the end value before killing; one more frame then leaves it there.
  h.Kill(true);
  EXPECT_FLOAT_EQ(a.localPosition().x, 2.0f);
  EXPECT_FALSE(h.IsActive());
  frames(1);
  EXPECT_FLOAT_EQ(a.localPosition().x, 2.0f);
}

TEST_F(TweenTest, ValueTweensOfVectorsAndColours) {
  engine::Vector2 v{};
  engine::Color c = engine::Color::black();
  // Each component is eased by itself, so half the second gives (1, 2) and a red of 0.5.
  Tweens::To([&] { return v; }, [&](engine::Vector2 x) { v = x; }, engine::Vector2{2, 4}, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](engine::Color x) { c = x; }, engine::Color::white(), 1.0f).SetEase(Ease::Linear);
  frames(5);
  EXPECT_NEAR(v.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v.y, 2.0f, 1e-4f);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
}

}  // namespace
