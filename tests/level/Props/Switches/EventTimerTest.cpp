/*
 * Runs a timer built from its template through a simulated engine and checks when it sends true
 * and false. TimerScene builds a one-object scene from JSON, listens to the timer's signal before
 * any frame runs and stores each value with its time. Tests then advance the engine in fixed steps
 * and compare the record with the expected wave. Every test asserts the timer pointer first,
 * because a failed build leaves it null.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "level/Props/Switches/EventTimer.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

constexpr float k_Dt = 0.02f;

using Sends = std::vector<std::pair<float, bool>>;

// A timer from its template with the given phases, and what it sends, stamped with the time
// since the scene started.
struct TimerScene {
  physics_test::PhysicsScene scene;
  EventTimer* timer = nullptr;
  Sends sent;
  // Zero point for the stamps in sent. The listener subtracts it, so expected times can be written
  // from 0.
  float startedAt = 0.0f;

  TimerScene(float active, float deactive, float delay, bool startEnabled) {
    nlohmann::json doc = {{"objects", nlohmann::json::array({{
        {"name", "Timer"},
        {"template", "templates/Level/EventTimer.json"},
        {"set", nlohmann::json::array({{{"component", "EventTimer"},
                                        {"fields",
                                         {{"activeTimer", active},
                                          {"deactiveTimer", deactive},
                                          {"delay", delay},
                                          {"startEnabled", startEnabled}}}}})},
    }})}};
    auto roots = engine::SceneLoader::BuildScene(scene.engine.objects(), doc, "timer");
    timer = roots.empty() ? nullptr : roots[0]->GetComponent<EventTimer>();
    if (!timer) return;
    // The listener captures this, so a TimerScene must stay at the address where it was built. It
    // is added before the first frame so that a signal sent in that frame is recorded too.
    timer->switchTriggered.AddListener([this](bool v) { sent.emplace_back(engine::Time::time() - startedAt, v); });
    startedAt = engine::Time::time() + k_Dt;  // it starts in the first frame
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame count, since a float quotient just under a whole
    // number would otherwise lose a frame: 4.5 s gives 225 frames.
    for (int i = 0, n = static_cast<int>(s / k_Dt + 0.5f); i < n; ++i) scene.engine.Frame(k_Dt);
  }
};

struct WaveCase {
  const char* name;
  float active, deactive, delay;
  bool startEnabled;
  float runFor;
  Sends expected;
};

class EventTimerWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(EventTimerWave, SendsItsPhasesAtTheirTimes) {
  const WaveCase& c = GetParam();
  TimerScene t(c.active, c.deactive, c.delay, c.startEnabled);
  ASSERT_NE(t.timer, nullptr);
  t.Seconds(c.runFor);
  // A size mismatch must end the test here, as the loop indexes both lists by the same i.
  ASSERT_EQ(t.sent.size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    SCOPED_TRACE(i);
    // Within a frame: a phase flips in the first frame its time has run out.
    EXPECT_NEAR(t.sent[i].first, c.expected[i].first, k_Dt * 1.5f);
    EXPECT_EQ(t.sent[i].second, c.expected[i].second);
  }
}

// Each run stops between two flips, so the number of signals is certain. In the last row the delay
// of 0.5 s and the off phase of 1 s put true at 1.5 s, and the next flip at 2.5 s lies beyond the
// 2 s run.
INSTANTIATE_TEST_SUITE_P(
    Phases, EventTimerWave,
    ::testing::Values(
        WaveCase{"OnForOneOffForTwo", 1, 2, 0, true, 4.5f, {{0, true}, {1, false}, {3, true}, {4, false}}},
        WaveCase{"StartingDisabledSendsFalseAtOnce", 3, 3, 0, false, 4.0f, {{0, false}, {3, true}}},
        WaveCase{"ADelayHoldsTheFirstPhase", 3, 3, 2, true, 4.0f, {{2, true}}},
        WaveCase{"DisabledWithADelayWaitsDelayAndOffPhase", 1, 1, 0.5f, false, 2.0f, {{0, false}, {1.5f, true}}}),
    [](const ::testing::TestParamInfo<WaveCase>& row) { return std::string(row.param.name); });

// Neither phase is a whole number of frames: 0.35 s is 17.5 and 0.25 s is 12.5. Rounding each up
// would make a period 31 frames, or 0.62 s, and put the hundredth period's end near 62 s instead
// of 60 s.
TEST(EventTimerTest, TheWaveDoesNotDriftOverManyPhases) {
  TimerScene t(0.35f, 0.25f, 0, true);
  ASSERT_NE(t.timer, nullptr);
  t.Seconds(60.1f);
  ASSERT_FALSE(t.sent.empty());
  // 100 full periods of 0.6 s: the last on phase began at 59.4 s, not a frame per phase later.
  const auto& last = t.sent.back();
  EXPECT_NEAR(last.first, 60.0f, 2 * k_Dt);
  EXPECT_EQ(last.second, true);
}

TEST(EventTimerTest, LeavingTheRoomSendsFalseAndStopsAndEnteringStartsAgain) {
  TimerScene t(1, 1, 0, true);
  ASSERT_NE(t.timer, nullptr);
  // Half a second is still inside the first on phase of 1 s, so the false checked below comes from
  // leaving the room and not from a normal flip.
  t.Seconds(0.5f);
  t.timer->OnRoomExited();
  EXPECT_FALSE(t.timer->enabled());
  ASSERT_FALSE(t.sent.empty());
  EXPECT_FALSE(t.sent.back().second);
  const std::size_t afterExit = t.sent.size();
  // Longer than a full 2 s cycle, so a timer that was still running would have sent something.
  t.Seconds(3.0f);
  EXPECT_EQ(t.sent.size(), afterExit) << "a timer out of its room is silent";

  t.timer->OnRoomEntered();
  EXPECT_TRUE(t.timer->enabled());
  // No frame has run since OnRoomEntered, so the true must be sent within that call.
  ASSERT_EQ(t.sent.size(), afterExit + 1);
  EXPECT_TRUE(t.sent.back().second) << "entering starts from the first on phase";
  t.Seconds(1.1f);
  EXPECT_FALSE(t.sent.back().second);
}

}  // namespace
