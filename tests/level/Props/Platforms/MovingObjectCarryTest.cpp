/*
 * Checks that a moving platform carries a character standing on it through travel, turning, a seam
 * between two platforms and a one-way platform entered from below. A Walker falls onto the mover,
 * and its place relative to the mover is compared before and after the movement. Each test first
 * asserts that the rider is grounded, since otherwise the later checks would say nothing about
 * carrying.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "tests/level/Props/Platforms/MoverTestScene.h"

using mover_test::MoverScene;
using mover_test::Route;
using mover_test::Walker;

ENGINE_REGISTER_COMPONENT(Walker);

namespace {

// Lands the rider on the mover's top (the mover's box is 4 x 0.5 about its centre).
Walker* LandRider(MoverScene& s, float dx) {
  // At rest the capsule's half height of 0.5 and the box's 0.25 put the centres 0.75 apart, so the
  // rider starts 0.45 above the surface and falls that far.
  Walker* rider = s.Rider({s.At().x + dx, s.At().y + 1.2f});
  s.Frames(20);
  return rider;
}

TEST(MovingObjectCarryTest, ARiderIsCarriedAlongTheRouteAndKeepsItsPlaceOnTheMover) {
  MoverScene s(nlohmann::json{{"waypoints", Route({{0, 0, 2.0f, 1.0f}, {6, 3, 2.0f, 1.0f}})},
                              {"loopType", static_cast<int>(LoopingType::PingPong)}});
  ASSERT_NE(s.mover, nullptr);
  Walker* rider = LandRider(s, 1.0f);
  ASSERT_TRUE(rider->actor->isGrounded());
  EXPECT_EQ(rider->actor->groundObject(), s.object);
  // Taken while the mover still waits at its first stop, where its wait of 1 s leaves the rider
  // time to land.
  const engine::Vector2 offset = rider->actor->position() - s.At();
  s.Seconds(1.6f);  // well along the rising diagonal
  // Without this a mover that never left would pass, as the offset would not change.
  ASSERT_GT(s.At().x, 1.0f);
  const engine::Vector2 now = rider->actor->position() - s.At();
  EXPECT_NEAR(now.x, offset.x, 0.02f);
  EXPECT_NEAR(now.y, offset.y, 0.02f);
  EXPECT_TRUE(rider->actor->isGrounded());
}

TEST(MovingObjectCarryTest, ATurningMoverTurnsItsRiderWithIt) {
  // Both stops share one position and differ only in rotation, so any change in the rider's offset
  // comes from turning.
  MoverScene s(nlohmann::json{{"waypoints", Route({{0, 0, 3.0f, 0.2f, 0.0f}, {0, 0, 3.0f, 0.2f, 30.0f}})},
                              {"loopType", static_cast<int>(LoopingType::PingPong)}});
  ASSERT_NE(s.mover, nullptr);
  Walker* rider = LandRider(s, 1.2f);
  ASSERT_TRUE(rider->actor->isGrounded());
  const engine::Vector2 before = rider->actor->position() - s.At();
  s.Seconds(2.0f);
  ASSERT_GT(s.mover->rotation(), 5.0f);
  const engine::Vector2 after = rider->actor->position() - s.At();
  // An unchanged distance with a larger angle means he moved on a circle about the mover's centre.
  // He starts near 32 degrees and turns by 30 at most, so the angles cannot wrap round.
  EXPECT_NEAR(after.magnitude(), before.magnitude(), 0.05f);
  EXPECT_GT(std::atan2(after.y, after.x), std::atan2(before.y, before.x) + 0.05f) << "turned about the mover";
}

TEST(MovingObjectCarryTest, ARiderWalkingAcrossTwoMoversSideBySideDoesNotSnagOnTheSeam) {
  MoverScene s(nlohmann::json{{"waypoints", Route({{0, 0, 4.0f, 0.0f}, {0, 2, 4.0f, 0.0f}})},
                              {"loopType", static_cast<int>(LoopingType::PingPong)}});
  ASSERT_NE(s.mover, nullptr);
  // A second mover on the same route, its edge against the first.
  engine::GameObject* second = MoverScene::Build(
      nlohmann::json{{"waypoints", Route({{0, 0, 4.0f, 0.0f}, {0, 2, 4.0f, 0.0f}})},
                     {"loopType", static_cast<int>(LoopingType::PingPong)}},
      {4.0f, 0.0f});
  ASSERT_NE(second, nullptr);
  Walker* rider = LandRider(s, -1.0f);
  ASSERT_TRUE(rider->actor->isGrounded());
  // From x = -1 at 3 units per second for 1.2 s he reaches about 2.6, past the seam at x = 2 where
  // the two boxes of width 4 meet.
  rider->walk = 3.0f;
  s.Seconds(1.2f);
  EXPECT_GT(rider->actor->position().x, 2.5f) << "crossed onto the second mover";
  EXPECT_FALSE(rider->actor->hitWall());
  EXPECT_TRUE(rider->actor->isGrounded());
}

}  // namespace

namespace {

TEST(MovingObjectCarryTest, ARiderJumpsUpThroughAOneWayMoverAndLandsOnIt) {
  // This mover waits for an event that is not raised here; it only supplies the level, and the
  // lift below is the one under test.
  MoverScene s(nlohmann::json{{"waypoints", Route({{0, 0, 2.0f, 0.0f}, {4, 0, 2.0f, 0.0f}})},
                              {"activationType", static_cast<int>(ActivationType::OnEvent)}});
  ASSERT_NE(s.mover, nullptr);
  engine::GameObject* lift = s.level.Place("templates/Level/MovingPlatformOneWay.json", {10.0f, 3.0f});
  ASSERT_NE(lift, nullptr);
  Walker* rider = s.Rider({10.0f, 1.0f});
  // Walker applies this speed whenever it is not grounded, so a positive value carries it upwards.
  rider->fall = 8.0f;  // a jump straight up from under the lift
  s.Frames(25);
  // Back to falling once he has risen through the lift, which must now stop him from above.
  rider->fall = -6.0f;
  s.Frames(60);
  ASSERT_TRUE(rider->actor->isGrounded());
  EXPECT_EQ(rider->actor->groundObject(), lift);
  EXPECT_GT(rider->actor->position().y, 3.0f) << "on top, having passed from below";
}

}  // namespace
