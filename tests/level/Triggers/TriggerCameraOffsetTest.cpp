/*
 * Walks the hero into and out of a camera offset volume and checks the rig's offsets at each
 * stage. The same test body runs once per case, with and without the reset on exit, and the case
 * holds the vertical offset expected afterwards. The rig starts at (0.1, -0.2) and the volume asks
 * for (0.6, 0.4), so all four numbers differ and a swapped axis or a stale value shows up.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/camera/CameraRig.h"
#include "level/Triggers/TriggerCameraOffset.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"
#include "tests/support/CaseNames.h"

namespace {

struct OffsetCase {
  std::string name;
  bool resetOnExit;
  float offsetAfterLeaving;
};

// GoogleTest finds this by argument lookup and prints the case by its name in failure messages.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class TriggerCameraOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(TriggerCameraOffsetTest, ShiftsTheCameraWhileTheHeroIsInside) {
  const OffsetCase& c = GetParam();
  level_test::LevelScene level{{0.0f, 0.0f}};
  engine::GameObject* camera = prop_test::BuildOne(
      {{"name", "Camera"},
       {"position", {0, 0, -10}},
       {"components",
        {{{"type", "Camera"}, {"orthographicSize", 5}}, {{"type", "CameraRig"}, {"offsetX", 0.1}, {"offsetY", -0.2}}}}});
  auto* rig = camera->GetComponent<engine::CameraRig>();
  rig->AddCameraTarget(level.hero->transform());
  prop_test::BuildOne({{"name", "Offset"},
                       {"position", {10, 0}},
                       {"components",
                        {{{"type", "TriggerCameraOffset"},
                          {"size", {4, 4}},
                          {"xOffset", 0.6},
                          {"yOffset", 0.4},
                          {"resetOnExit", c.resetOnExit}}}}});
  // The scene runs for two frames with the hero still at x 0, outside the volume, so the move that
  // follows is a real entry.
  level.Frames(2);
  level.MoveHero({10.0f, 0.5f});
  level.Frames(2);
  EXPECT_FLOAT_EQ(rig->offsetX, 0.6f);
  EXPECT_FLOAT_EQ(rig->offsetY, 0.4f);
  level.MoveHero({20.0f, 0.5f});
  level.Frames(2);
  EXPECT_FLOAT_EQ(rig->offsetY, c.offsetAfterLeaving);
  // The horizontal expectation follows from the flag: back to 0.1 with the reset, still 0.6
  // without it.
  EXPECT_FLOAT_EQ(rig->offsetX, c.resetOnExit ? 0.1f : 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Leaving, TriggerCameraOffsetTest,
                         ::testing::Values(OffsetCase{"with reset on exit the old offset comes back", true, -0.2f},
                                           OffsetCase{"without it the new offset stays", false, 0.4f}),
                         testsupport::NameOfCase{});

}  // namespace
