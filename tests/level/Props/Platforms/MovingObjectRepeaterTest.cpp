/*
 * Checks how a repeater spreads copies of a waypoint mover along its route by time, waits
 * included, and how activation passes from the source to the copies. A small scene type attaches
 * the repeater to a built mover and runs one frame, after which the copies are found by searching
 * the world. The last test does the same with a level template and looks at the drawn track.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "level/Props/Platforms/MovingObjectRepeater.h"
#include "tests/level/Props/Platforms/MoverTestScene.h"

using mover_test::MoverScene;
using mover_test::Route;
using mover_test::Stop;

namespace {

// The movers of the level other than the given one.
std::vector<MovingObject*> CopiesOf(const MovingObject* source) {
  std::vector<MovingObject*> all = engine::World::FindObjectsOfType<MovingObject>();
  // The search covers the whole world, so the result is right only while the level holds no
  // unrelated movers.
  std::erase(all, source);
  return all;
}

// Fields for a mover on the given route. Each stop in these tests reads x, y, seconds of travel
// and seconds of wait.
nlohmann::json Repeated(const std::vector<Stop>& stops, ActivationType activation = ActivationType::OnStart) {
  return {{"waypoints", Route(stops)}, {"activationType", static_cast<int>(activation)}};
}

// A mover with a repeater already at work. The count includes the source, so 2 gives one copy and
// 3 gives two.
struct RepeaterScene : MoverScene {
  RepeaterScene(nlohmann::json fields, int count, engine::Vector2 at = {2.0f, 1.0f}) : MoverScene(std::move(fields), at) {
    // A failed build leaves mover null and skips the rest, so each test asserts on it first.
    if (!mover) return;
    // The count must be set before the frame below, which is when the copies are made from it.
    object->AddComponent<MovingObjectRepeater>()->numberOfMovingObjects = count;
    Frames(1);  // the scene starts: the copies are made
  }
};

TEST(MovingObjectRepeaterTest, TwoMoversOnAClosedRouteAreHalfTheRouteApart) {
  RepeaterScene s(Repeated({{0, 0, 1, 0}, {4, 0, 1, 0}, {4, 4, 1, 0}, {0, 0, 1, 0}}), 2);
  ASSERT_NE(s.mover, nullptr);
  const auto copies = CopiesOf(s.mover);
  ASSERT_EQ(copies.size(), 1u);
  // Three one-second moves: the copy starts 1.5 s along, half way up the second side.
  EXPECT_EQ(copies[0]->currentIndex, 1);
  EXPECT_NEAR(copies[0]->percentBetweenWaypoints, 0.5f, 0.03f);
  // Waypoints are relative to where the mover was placed, here (2, 1). Half way from (4, 0) to (4,
  // 4) is (4, 2), which gives (6, 3).
  EXPECT_NEAR(copies[0]->position().x, 2.0f + 4.0f, 1e-3f);
  // Looser than x because the copy climbs at 4 units a second and may already have moved in the
  // first frame.
  EXPECT_NEAR(copies[0]->position().y, 1.0f + 2.0f, 0.15f);
  EXPECT_EQ(copies[0]->GetComponent<MovingObjectRepeater>(), nullptr) << "copies do not repeat";
}

TEST(MovingObjectRepeaterTest, ACopyPlacedInsideAWaitStandsOnItsWaypointForTheRestOfIt) {
  // Moves of 1 s, a 2 s wait at the second stop: 5 s in all, so the copy starts 2.5 s along,
  // half a second before the wait at the second stop ends.
  RepeaterScene s(Repeated({{0, 0, 1, 0}, {4, 0, 1, 2}, {4, 4, 1, 0}, {0, 0, 1, 0}}), 2);
  ASSERT_NE(s.mover, nullptr);
  const auto copies = CopiesOf(s.mover);
  ASSERT_EQ(copies.size(), 1u);
  MovingObject* copy = copies[0];
  EXPECT_EQ(copy->currentIndex, 1);
  EXPECT_NEAR(copy->position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(copy->position().y, 1.0f, 1e-3f);
  // Stays inside the half second that is left of the wait.
  s.Seconds(0.4f);
  EXPECT_NEAR(copy->position().y, 1.0f, 1e-3f) << "still waiting";
  // Now 0.7 s in, about 0.2 s after the wait ends, so the copy has climbed well past the limit.
  // Had it started the full 2 s wait afresh, it would still be standing.
  s.Seconds(0.3f);
  EXPECT_GT(copy->position().y, 1.05f) << "only the rest of the wait";
}

TEST(MovingObjectRepeaterTest, AnEventSourceActivatesAndStopsEveryCopyButACopyReachesNoOther) {
  RepeaterScene s(Repeated({{0, 0, 1, 0}, {4, 0, 1, 0}, {0, 0, 1, 0}}, ActivationType::OnEvent), 3);
  ASSERT_NE(s.mover, nullptr);
  const auto copies = CopiesOf(s.mover);
  ASSERT_EQ(copies.size(), 2u);
  s.mover->ActivateMovingObject(true);
  for (MovingObject* c : copies) EXPECT_TRUE(c->isActivated);
  s.mover->ActivateMovingObject(false);
  for (MovingObject* c : copies) EXPECT_FALSE(c->isActivated);
  // Everything is off again by now, so an activation that leaked from this copy would show on the
  // other copy or on the source.
  copies[0]->ActivateMovingObject(true);
  EXPECT_FALSE(copies[1]->isActivated);
  EXPECT_FALSE(s.mover->isActivated);
}

TEST(MovingObjectRepeaterTest, TheRepeatedTemplateDrawsOneTrackForAllItsMovers) {
  level_test::LevelScene level({-30.0f, 0.0f});
  engine::GameObject* source = level.Place("templates/Level/MovingPlatformRepeated.json", {0.0f, 0.0f});
  ASSERT_NE(source, nullptr);
  level.Frames(1);
  auto movers = engine::World::FindObjectsOfType<MovingObject>();
  EXPECT_EQ(movers.size(), 3u);
  // Counted over the whole world, so a track drawn by a copy would be caught too.
  EXPECT_EQ(engine::World::FindObjectsOfType<engine::LineRenderer>().size(), 1u);
  auto* mover = source->GetComponent<MovingObject>();
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(mover->trackLine.get(), nullptr);
  // The last stop lies on the first, so its point is left out and the loop flag closes the line.
  EXPECT_EQ(mover->trackLine->positionCount(), 4) << "a closed route of five stops draws a loop of four";
  EXPECT_TRUE(mover->trackLine->loop);
}

}  // namespace
