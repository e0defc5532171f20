/*
 * Drives a sliding door built from its template and checks its travel time, end positions and
 * handling of requests. DoorScene merges the given fields into the template and keeps the door and
 * the panel it moves. A call to Open only places a request, so tests run at least one frame before
 * they look at the movement. SecondsToSettle then steps the engine until the door stops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "level/Props/Switches/FlipFlop.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

constexpr float k_Dt = 0.02f;

// A door from its template, moved by the given offset when open.
struct DoorScene {
  physics_test::PhysicsScene scene;
  FlipFlop* door = nullptr;
  engine::GameObject* panel = nullptr;

  explicit DoorScene(nlohmann::json fields) {
    nlohmann::json doc = {{"objects", nlohmann::json::array({{
        {"name", "Door"},
        {"template", "templates/Level/FlipFlop.json"},
        {"set", nlohmann::json::array({{{"component", "FlipFlop"}, {"fields", std::move(fields)}}})},
    }})}};
    auto roots = engine::SceneLoader::BuildScene(scene.engine.objects(), doc, "door");
    door = roots.empty() ? nullptr : roots[0]->GetComponent<FlipFlop>();
    // Stays null when the door has no object to move. At() dereferences it unchecked, so a test
    // without a panel must not call it.
    panel = door ? door->objectToMove.get() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.engine.Frame(k_Dt);
  }
  engine::Vector3 At() const { return panel->transform().localPosition(); }
  // Frames until the door stops at a place, at most the given seconds.
  float SecondsToSettle(float most = 5.0f) {
    float t = 0.0f;
    Frames(1);  // the request is taken up
    // Returns at once if the door is not moving after the first frame, so a pending delay has to
    // be run out with Frames first. The time limit keeps a door that never stops from hanging the
    // test.
    while (door->isMoving && t < most) {
      Frames(1);
      t += k_Dt;
    }
    return t;
  }
};

struct TravelCase {
  const char* name;
  float moveX, moveY;
  float startShare;  // how far open the door is when it is asked to move
  bool open;
  float expectedSeconds;
};

class FlipFlopTravel : public ::testing::TestWithParam<TravelCase> {};

TEST_P(FlipFlopTravel, TakesTheShareOfItsFullTimeThatIsLeft) {
  const TravelCase& c = GetParam();
  DoorScene s({{"movementOnActivate", {c.moveX, c.moveY}}, {"openTime", 1.0}, {"closeTime", 2.0}});
  ASSERT_NE(s.door, nullptr);
  ASSERT_NE(s.panel, nullptr);
  // Taken before the panel is moved by hand, as the start position below is measured from the
  // closed place.
  const engine::Vector3 closed = s.door->closePosition;
  s.panel->transform().SetLocalPosition(closed + engine::Vector3{c.moveX, c.moveY, 0.0f} * c.startShare);
  s.door->Open(c.open);
  // One frame takes up the request and fixes moveTime from where the panel stands now.
  s.Frames(1);
  ASSERT_TRUE(s.door->isMoving);
  EXPECT_NEAR(s.door->moveTime, c.expectedSeconds, 1e-4f);
  s.SecondsToSettle();
  const engine::Vector3 target = c.open ? s.door->openPosition : s.door->closePosition;
  EXPECT_NEAR(s.At().x, target.x, 1e-4f);
  EXPECT_NEAR(s.At().y, target.y, 1e-4f);
  EXPECT_EQ(s.door->isOpen, c.open);
  EXPECT_EQ(s.door->isClosed, !c.open);
}

// With an open time of 1 s and a close time of 2 s, closing from half open takes 0.5 * 2 = 1 s,
// and opening from a quarter takes 0.75 * 1 = 0.75 s. The diagonal is 2.83 units long against 2
// along one axis, which gives the factor 1.414.
INSTANTIATE_TEST_SUITE_P(
    Moves, FlipFlopTravel,
    ::testing::Values(TravelCase{"AFullOpenTakesTheOpenTime", 0, 4, 0.0f, true, 1.0f},
                      TravelCase{"HalfOpenClosingTakesHalfTheCloseTime", 0, 4, 0.5f, false, 1.0f},
                      TravelCase{"AQuarterOpenOpeningTakesThreeQuarters", -3, 0, 0.25f, true, 0.75f},
                      TravelCase{"AFullDiagonalTakesRootTwoTimesTheFullTime", 2, 2, 0.0f, true, std::sqrt(2.0f)}),
    [](const ::testing::TestParamInfo<TravelCase>& row) { return std::string(row.param.name); });

TEST(FlipFlopTest, AnOpenRequestWhileACloseRequestWaitsIsIgnored) {
  DoorScene s({{"movementOnActivate", {0, 4}}, {"openTime", 0.2}, {"closeTime", 0.2}, {"closeDelay", 0.5}});
  ASSERT_NE(s.door, nullptr);
  s.door->Open(true);
  s.SecondsToSettle();
  ASSERT_TRUE(s.door->isOpen);
  s.door->Open(false);
  // Five frames are 0.1 s, well inside the close delay of 0.5 s.
  s.Frames(5);
  s.door->Open(true);  // ignored: the close is still waiting
  EXPECT_FALSE(s.door->requestOpen);
  // Together with the five frames above this makes 0.7 s, enough for the 0.5 s delay and the 0.2 s
  // close.
  s.Frames(30);
  s.SecondsToSettle();
  EXPECT_TRUE(s.door->isClosed);
}

// Dividing by a travel time of 0 would give an infinite or NaN position, and the finite check
// names that failure apart from a merely wrong place.
TEST(FlipFlopTest, AZeroTravelTimeLandsAtOnceInsteadOfBreakingThePosition) {
  DoorScene s({{"movementOnActivate", {0, 4}}, {"openTime", 0.0}});
  ASSERT_NE(s.door, nullptr);
  s.door->Open(true);
  s.Frames(3);
  EXPECT_TRUE(std::isfinite(s.At().y));
  EXPECT_NEAR(s.At().y, s.door->openPosition.y, 1e-5f);
  EXPECT_TRUE(s.door->isOpen);
}

TEST(FlipFlopTest, WithoutAnObjectToMoveItLogsAndStaysInert) {
  // Must exist before the scene: DoorScene runs no frames, so the error is logged while the scene
  // is built.
  engine::LogCapture log;
  DoorScene s(nlohmann::json{{"objectToMove", nullptr}});
  ASSERT_NE(s.door, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No base object set for flip flop"));
  s.door->Open(true);
  s.Frames(10);
  // Open was accepted without a crash, and ten frames later the door has still not begun to move.
  EXPECT_FALSE(s.door->isMoving);
}

}  // namespace
