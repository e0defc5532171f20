/*
 * Checks waypoint movers: arrival order and timing for each loop mode, the one-frame vanish of an
 * open restarting route, progress by time or speed, reversing, teleporting and reactions to
 * touches. Each test builds a mover from JSON, steps the scene, then reads its index, its fraction
 * of the current segment, its position and the recorded arrivals. That index and fraction together
 * fix the place on the route, which is why reversing has to change both. Touches and activations
 * are called directly on the mover.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/physics/Collider2D.h"
#include "tests/level/Props/Platforms/MoverTestScene.h"

using mover_test::MoverScene;
using mover_test::Route;
using mover_test::Stop;

namespace {

// Three stops a second apart with half a second's wait at each, and the same route closed.
const std::vector<Stop> k_Open = {{0, 0}, {4, 0}, {4, 4}};
// The last stop shares the place of the first but keeps an index and a wait of its own, so both
// count as separate arrivals.
const std::vector<Stop> k_Closed = {{0, 0}, {4, 0}, {4, 4}, {0, 0}};

// One route with its settings, how long to run it, and the arrivals and end state to expect.
struct RouteCase {
  const char* name;
  std::vector<Stop> stops;
  LoopingType loop;
  ActivationType activation;
  float delay;
  // Chosen to stop clear of the next arrival, so a small timing shift can't change the number of
  // arrivals.
  float runFor;
  // Each arrival: the waypoint and when, in seconds since the scene was built.
  std::vector<std::pair<int, float>> expected;
  // Whether the mover component is still enabled when the run ends. Only a finished StopAtEnd
  // route expects false here.
  bool endsEnabled;
  engine::Vector2 endsAt;
};

class MovingObjectRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(MovingObjectRoute, ArrivesAtItsWaypointsInOrderAndOnTime) {
  const RouteCase& c = GetParam();
  MoverScene s({{"waypoints", Route(c.stops)},
                {"loopType", static_cast<int>(c.loop)},
                {"activationType", static_cast<int>(c.activation)},
                {"delayBeforeActivate", c.delay}});
  ASSERT_NE(s.mover, nullptr);
  s.Seconds(c.runFor);
  // An assertion, because the loop below indexes the recorded arrivals by the expected ones and
  // would run past the end of a shorter list.
  ASSERT_EQ(s.ReachedIndices().size(), c.expected.size()) << testing::PrintToString(s.ReachedIndices());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.reached[i].first, c.expected[i].first);
    // Waits and moves end on physics steps.
    EXPECT_NEAR(s.reached[i].second, c.expected[i].second, 0.07f);
  }
  EXPECT_EQ(s.mover->enabled(), c.endsEnabled);
  EXPECT_NEAR(s.At().x, c.endsAt.x, 1e-3f);
  EXPECT_NEAR(s.At().y, c.endsAt.y, 1e-3f);
}

// With half a second of wait and a second of travel, arrivals come 1.5 s apart. An open restart
// waits at the last stop until 3.5, then is back at the start a frame later, at 3.52. A closed one
// reaches index 3 at 4.5 and index 0 at 5.0, after a wait with no travel. With a delay of 1 s the
// first move ends at 2.0, not 2.5, so the first stop's wait isn't added to the delay. Event and
// contact movers record nothing, not even index 0.
INSTANTIATE_TEST_SUITE_P(
    LoopModes, MovingObjectRoute,
    ::testing::Values(
        RouteCase{"RestartOpenRouteReturnsToItsStartAfterTheLastWait", k_Open, LoopingType::Restart,
                  ActivationType::OnStart, 0.0f, 3.9f, {{0, 0.0f}, {1, 1.5f}, {2, 3.0f}, {0, 3.52f}}, true, {0, 0}},
        RouteCase{"RestartClosedRouteWaitsAtBothEndsOfTheSharedPlace", k_Closed, LoopingType::Restart,
                  ActivationType::OnStart, 0.0f, 5.3f,
                  {{0, 0.0f}, {1, 1.5f}, {2, 3.0f}, {3, 4.5f}, {0, 5.0f}}, true, {0, 0}},
        RouteCase{"PingPongSwingsBackFromTheLastWaypoint", k_Open, LoopingType::PingPong, ActivationType::OnStart,
                  0.0f, 7.7f, {{0, 0.0f}, {1, 1.5f}, {2, 3.0f}, {1, 4.5f}, {0, 6.0f}, {1, 7.5f}}, true, {4, 0}},
        RouteCase{"StopAtEndStaysSwitchedOffAtTheLastWaypoint", k_Open, LoopingType::StopAtEnd,
                  ActivationType::OnStart, 0.0f, 6.0f, {{0, 0.0f}, {1, 1.5f}, {2, 3.0f}}, false, {4, 4}},
        RouteCase{"ADelayHoldsTheFirstMove", k_Open, LoopingType::StopAtEnd, ActivationType::OnStart, 1.0f, 2.3f,
                  {{0, 0.0f}, {1, 2.0f}}, true, {4, 0}},
        RouteCase{"AnEventMoverWaitsForItsEvent", k_Open, LoopingType::Restart, ActivationType::OnEvent, 0.0f, 3.0f,
                  {}, true, {0, 0}},
        RouteCase{"AContactMoverWaitsForTheHero", k_Open, LoopingType::PingPong, ActivationType::OnContact, 0.0f,
                  3.0f, {}, true, {0, 0}}),
    [](const ::testing::TestParamInfo<RouteCase>& row) { return std::string(row.param.name); });

TEST(MovingObjectTest, AnOpenRestartRouteVanishesForExactlyOneFrameWithItsColliderAndSolidChildren) {
  MoverScene s(nlohmann::json{{"waypoints", Route({{0, 0, 0.5f, 0.1f}, {2, 0, 0.5f, 0.1f}})}});
  ASSERT_NE(s.mover, nullptr);
  engine::GameObject* solid = s.Child("Solid");
  engine::GameObject* art = s.Child("Art");
  ASSERT_NE(solid, nullptr);
  ASSERT_NE(art, nullptr);
  auto* collider = s.object->GetComponent<engine::Collider2D>();
  int framesGone = 0;
  bool sawChildrenOff = false;
  // Steps one frame at a time, because a gap of a single frame would be missed by any longer step.
  for (int i = 0; i < 80; ++i) {
    s.Frames(1);
    // The mover being disabled marks the vanished frame. The collider and the solid child must be
    // off in that same frame.
    if (!s.mover->enabled()) {
      ++framesGone;
      EXPECT_FALSE(collider->enabled());
      sawChildrenOff = !solid->activeSelf();
      EXPECT_TRUE(art->activeSelf()) << "only the children on the reset layers go";
    }
  }
  EXPECT_GE(framesGone, 1);
  EXPECT_EQ(framesGone, 2) << "one vanish per lap, one frame each: two laps in 1.6 s";
  // A lap is 0.1 s wait, 0.5 s travel and 0.1 s wait, plus the vanished frame, or about 0.72 s.
  // Two fit into 80 frames of 0.02 s and a third does not.
  EXPECT_TRUE(sawChildrenOff);
  // The run ends between vanishes, so both must have been switched back on.
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(solid->activeSelf());
}

TEST(MovingObjectTest, ARouteOfFewerThanTwoWaypointsNeverMovesAndEndsSwitchedOff) {
  // Zero covers an empty route, one covers a route with a place but nowhere to go.
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    std::vector<Stop> stops;
    // Placed away from the mover, so the position check also shows that the mover isn't put on its
    // only waypoint.
    if (count == 1) stops.push_back({3, 0});
    MoverScene s(nlohmann::json{{"waypoints", Route(stops)}});
    ASSERT_NE(s.mover, nullptr);
    s.Seconds(1.0f);
    EXPECT_FALSE(s.mover->enabled());
    EXPECT_NEAR(s.At().x, 0.0f, 1e-5f);
  }
}

TEST(MovingObjectTest, UnderSpeedCoincidentWaypointsTakeTheirSpeedAsSecondsAndSpeedZeroMakesNoProgress) {
  MoverScene s({{"waypoints", Route({{0, 0, 4.0f, 0.0f}, {8, 0, 3.0f, 0.0f}, {8, 0, 0.0f, 0.0f}})},
                {"moveBasis", static_cast<int>(MoveBasis::Speed)}});
  ASSERT_NE(s.mover, nullptr);
  // The segment's start is read from currentIndex, so it is set by hand before each call. The
  // arguments are the fraction so far, the waypoint ahead and the time step.
  s.mover->currentIndex = 0;
  // 4 units a second for 0.02 s is 0.08 units, which is 0.01 of the 8 between the stops. The speed
  // is that of the waypoint being left.
  EXPECT_NEAR(s.mover->getPercentBetweenWaypoints(0.0f, 1, 0.02f), 0.01f, 1e-6f) << "4 units/s over 8 units";
  s.mover->currentIndex = 1;
  // With no distance to divide by, the value 3 is taken as 3 seconds, so one step covers 0.02 / 3
  // of the segment.
  EXPECT_NEAR(s.mover->getPercentBetweenWaypoints(0.0f, 2, 0.02f), 0.02f / 3.0f, 1e-6f) << "the Time rule";
  s.mover->currentIndex = 2;
  EXPECT_NEAR(s.mover->getPercentBetweenWaypoints(0.0f, 0, 0.02f), 0.0f, 1e-6f) << "speed 0 under Speed";
  // The same zero means the opposite under Time: a move that takes no time is finished in one
  // step.
  s.mover->moveBasis = MoveBasis::Time;
  EXPECT_FLOAT_EQ(s.mover->getPercentBetweenWaypoints(0.0f, 0, 0.02f), 1.0f) << "no time: done in one step";
  // Zero elapsed over zero duration would be undefined, so a step of no length must hand back the
  // fraction it was given.
  EXPECT_FLOAT_EQ(s.mover->getPercentBetweenWaypoints(0.3f, 0, 0.0f), 0.3f) << "no step, no progress, no NaN";
}

TEST(MovingObjectTest, ActivatingAtTheFirstWaypointRaisesItsEventAndElsewhereDoesNot) {
  MoverScene s({{"waypoints", Route(k_Open)}, {"activationType", static_cast<int>(ActivationType::OnEvent)}});
  ASSERT_NE(s.mover, nullptr);
  // Lets the scene start first, so the arrival recorded below comes from the activation alone.
  s.Frames(2);
  std::vector<bool> changes;
  s.mover->OnActivatedChanged.Subscribe([&](bool v) { changes.push_back(v); });
  s.mover->ActivateMovingObject(true);
  EXPECT_EQ(s.ReachedIndices(), std::vector<int>{0});
  // Waypoint 1 is reached at about 1.5 s and its wait lasts until 2.0, so the mover is standing on
  // it when it is switched off and on.
  s.Seconds(1.7f);
  ASSERT_EQ(s.mover->currentIndex, 1);
  s.mover->ActivateMovingObject(false);
  s.mover->ActivateMovingObject(true);
  // Switching on again at waypoint 1 adds no second arrival, though the state change itself is
  // still reported.
  EXPECT_EQ(s.ReachedIndices(), (std::vector<int>{0, 1}));
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST(MovingObjectTest, ReversingMidSegmentKeepsThePlaceAndReversingToTheSameWayDoesNothing) {
  MoverScene s({{"waypoints", Route({{0, 0, 2.0f, 0.0f}, {4, 0, 2.0f, 0.0f}})},
                {"loopType", static_cast<int>(LoopingType::PingPong)}});
  ASSERT_NE(s.mover, nullptr);
  s.Seconds(1.0f);
  const float x = s.At().x;
  ASSERT_GT(x, 1.0f);
  ASSERT_LT(x, 3.0f);
  const float percent = s.mover->percentBetweenWaypoints;
  // It already goes forward, so this must leave the fraction alone. Mirroring it here would make
  // the mover jump.
  s.mover->SetDirection(true);
  EXPECT_FLOAT_EQ(s.mover->percentBetweenWaypoints, percent);
  s.mover->ToggleDirection();
  EXPECT_FALSE(s.mover->isGoingForward);
  // Going backwards, the segment starts at the far waypoint, so the index moves to 1 and the
  // fraction is mirrored. At fraction p the place was 4p, and 4 - 4(1 - p) is again 4p.
  EXPECT_EQ(s.mover->currentIndex, 1);
  EXPECT_NEAR(s.mover->percentBetweenWaypoints, 1.0f - percent, 1e-6f);
  s.Frames(1);
  // 4 units in 2 s is 2 units a second, or 0.04 in a step of 0.02 s.
  EXPECT_NEAR(s.At().x, x - 4.0f * 0.02f / 2.0f, 1e-3f) << "carries on backwards from the same place";
}

TEST(MovingObjectTest, OnlyAPingPongRouteChangesDirectionOthersStayOnTheirSegment) {
  // Created before the scene, so it also catches what is logged while the mover is built and
  // started.
  engine::LogCapture log;
  MoverScene s(nlohmann::json{{"waypoints", Route({{0, 0, 2.0f, 0.0f}, {4, 0, 2.0f, 0.0f}, {4, 4, 2.0f, 0.0f}})}});
  ASSERT_NE(s.mover, nullptr);
  s.Seconds(1.0f);
  const int index = s.mover->currentIndex;
  const float percent = s.mover->percentBetweenWaypoints;
  // No loop type is given, so the default applies. The request is refused with a warning and
  // neither half of the mover's place changes.
  s.mover->ToggleDirection();
  EXPECT_EQ(s.mover->currentIndex, index);
  EXPECT_FLOAT_EQ(s.mover->percentBetweenWaypoints, percent);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "only a ping-pong route"));
}

TEST(MovingObjectTest, ATeleportOutsideTheRouteLogsAndGivesTheStart) {
  engine::LogCapture log;
  MoverScene s(nlohmann::json{{"waypoints", Route(k_Open)}}, {2.0f, 1.0f});
  ASSERT_NE(s.mover, nullptr);
  // The route has indices 0 to 2. An index beyond it falls back to the mover's starting place
  // instead of reading past the list.
  const engine::Vector3 placed = s.mover->TeleportToWaypoint(7, 0.0f, false);
  EXPECT_FLOAT_EQ(placed.x, 2.0f);
  EXPECT_FLOAT_EQ(placed.y, 1.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "waypoint 7"));
  // A valid index after the failed one: (4, 4) relative to (2, 1) is (6, 5).
  const engine::Vector3 second = s.mover->TeleportToWaypoint(2, 0.0f, false);
  EXPECT_FLOAT_EQ(second.x, 6.0f);
  EXPECT_FLOAT_EQ(second.y, 5.0f);
}

TEST(MovingObjectTest, AnUnknownLoopTypeLogsAndHeadsForTheFirstWaypoint) {
  engine::LogCapture log;
  MoverScene s(nlohmann::json{{"waypoints", Route(k_Open)}});
  ASSERT_NE(s.mover, nullptr);
  // Set after the build, straight on the field, so the value reaches the lookup unchanged.
  s.mover->loopType = static_cast<LoopingType>(7);
  // From index 1 an ordinary forward step would give 2, so 0 can only be the fallback.
  EXPECT_EQ(s.mover->getNextWaypointIndex(1), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unspecified loop behavior for MovingObject"));
}

// The hero's touches, as the hero reports them when it lands on and leaves the mover.
struct TouchCase {
  const char* name;
  LoopingType loop;
  ActivationType activation;
};

class MovingObjectTouch : public ::testing::TestWithParam<TouchCase> {};

// Runs one timeline for each row: idle, touched for a second, then left for half a second. The
// positions before and after leaving tell the reactions apart.
TEST_P(MovingObjectTouch, ReactsToTheHeroArrivingAndLeaving) {
  const TouchCase& c = GetParam();
  MoverScene s({{"waypoints", Route({{0, 0, 2.0f, 0.0f}, {4, 0, 2.0f, 0.0f}, {4, 4, 2.0f, 0.0f}})},
                {"loopType", static_cast<int>(c.loop)},
                {"activationType", static_cast<int>(c.activation)}});
  ASSERT_NE(s.mover, nullptr);
  // Time without a touch, to show that the mover doesn't start by itself.
  s.Seconds(0.5f);
  EXPECT_FALSE(s.mover->isActivated);
  s.mover->OnTouchStart();
  EXPECT_TRUE(s.mover->isActivated);
  s.Seconds(1.0f);
  const engine::Vector2 before = s.At();
  // At 2 units a second the mover is near x = 2, in the middle of the first segment. Being clear
  // of both ends is what makes the later comparisons meaningful.
  ASSERT_GT(before.x, 1.0f);
  s.mover->OnTouchEnd();
  s.Seconds(0.5f);
  const engine::Vector2 after = s.At();

  // OnContact ignores the end of a touch, so the loop mode makes no difference and the cases below
  // apply to ConstantContact alone.
  if (c.activation == ActivationType::OnContact) {
    EXPECT_TRUE(s.mover->isActivated) << "the first touch starts it for good";
    EXPECT_GT(after.x, before.x);
    return;
  }
  switch (c.loop) {
    case LoopingType::Restart:
      EXPECT_FALSE(s.mover->isActivated);
      EXPECT_NEAR(after.x, 0.0f, 1e-4f) << "back at its start at once";
      break;
    case LoopingType::StopAtEnd:
      EXPECT_FALSE(s.mover->isActivated);
      EXPECT_NEAR(after.x, before.x, 1e-4f) << "held where it was";
      s.mover->OnTouchStart();
      s.Seconds(0.2f);
      EXPECT_GT(s.At().x, before.x) << "and resumed by the next touch";
      break;
    case LoopingType::PingPong:
      EXPECT_FALSE(s.mover->isGoingForward);
      EXPECT_LT(after.x, before.x) << "turned back";
      // It was near x = 2 and has been heading back for half a second, so about another half
      // second brings it home. The rest of the time shows that it stays there and doesn't swing
      // out again.
      s.Seconds(1.5f);
      EXPECT_FALSE(s.mover->isActivated) << "home again untouched, it rests";
      EXPECT_NEAR(s.At().x, 0.0f, 1e-4f);
      // The direction was still backwards while it rested, so the new touch has to turn it forward
      // as well as start it.
      s.mover->OnTouchStart();
      s.Seconds(0.3f);
      EXPECT_TRUE(s.mover->isGoingForward);
      EXPECT_GT(s.At().x, 0.0f);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Contact, MovingObjectTouch,
    ::testing::Values(TouchCase{"ConstantContactPingPong", LoopingType::PingPong, ActivationType::ConstantContact},
                      TouchCase{"ConstantContactRestart", LoopingType::Restart, ActivationType::ConstantContact},
                      TouchCase{"ConstantContactStopAtEnd", LoopingType::StopAtEnd, ActivationType::ConstantContact},
                      TouchCase{"OnContactRestart", LoopingType::Restart, ActivationType::OnContact}),
    [](const ::testing::TestParamInfo<TouchCase>& row) { return std::string(row.param.name); });

TEST(MovingObjectTest, TurningBackWhileGoingBackwardsOnTouchStartsForwardAgain) {
  MoverScene s({{"waypoints", Route({{0, 0, 2.0f, 0.0f}, {4, 0, 2.0f, 0.0f}})},
                {"loopType", static_cast<int>(LoopingType::PingPong)},
                {"activationType", static_cast<int>(ActivationType::ConstantContact)}});
  ASSERT_NE(s.mover, nullptr);
  s.mover->OnTouchStart();
  s.Seconds(1.0f);
  s.mover->OnTouchEnd();
  ASSERT_FALSE(s.mover->isGoingForward);
  // Stops the return part way, near x = 1.4, so the second touch finds the mover still travelling
  // backwards and not at rest at its start.
  s.Seconds(0.3f);
  const float x = s.At().x;
  s.mover->OnTouchStart();
  // Read before any frame runs: the touch itself turns the mover round.
  EXPECT_TRUE(s.mover->isGoingForward);
  s.Seconds(0.2f);
  EXPECT_GT(s.At().x, x);
}

}  // namespace
