/*
 * Tests the camera framing, which pins the orthographic size so that the view fits an area of 64
 * by 36 units on any screen shape. FramedRig builds a screen, an engine and a rig, and adds the
 * CameraManager last; the tests then run frames and read the size that reaches the camera. Other
 * tests cover what the manager changes on its neighbours: the rooms' transitions, the forward
 * focus and the screen shake. While the manager is enabled, its size replaces the one the rig
 * works out.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRooms.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/ForwardFocus.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "flow/Managers/CameraManager.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// A rig on a screen of the given size, with a camera of size 5 and the framing extension.
struct FramedRig {
  FramedRig(int width, int height, bool withRooms = false) : screen(width, height) {
    object = engine::World::CreateGameObject("Main Camera");
    camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.0f;
    rig = object->AddComponent<engine::CameraRig>();
    rig->horizontalFollowSmoothness = 0.0f;
    rig->verticalFollowSmoothness = 0.0f;
    focus = object->AddComponent<engine::ForwardFocus>();
    if (withRooms) {
      rooms = object->AddComponent<engine::CameraRooms>();
      // Both rooms start with values unlike those the manager sets, so its changes can be seen.
      engine::CameraRoom room;
      room.transitionDuration = 3.0f;
      room.scaleCameraToFitRoom = true;
      room.zoom = true;
      rooms->rooms = {room, room};
    }
    // Added last because it adjusts the rooms as it is created; rooms added later would miss that.
    framing = object->AddComponent<CameraManager>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(1.0 / 60.0);
  }

  // Declared ahead of the engine, so the screen already has its test size when the camera and the
  // manager are created.
  testsupport::ScopedScreenSize screen;
  engine::Engine engine;
  engine::GameObject* object = nullptr;
  engine::Camera* camera = nullptr;
  engine::CameraRig* rig = nullptr;
  engine::ForwardFocus* focus = nullptr;
  engine::CameraRooms* rooms = nullptr;
  CameraManager* framing = nullptr;
};

// One screen shape and the orthographic size expected for it, which is half the height of the view
// in world units.
struct FitCase {
  const char* name;
  int width;
  int height;
  float halfHeight;
};
// GoogleTest finds this by its name and prints the case's text instead of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class CameraManagerFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CameraManagerFit, PinsTheViewInsideTheSixtyFourByThirtySixArea) {
  const FitCase& c = GetParam();
  FramedRig framed(c.width, c.height);
  // The size is worked out on creation; the camera itself is checked after two frames, once the
  // rig has applied it.
  EXPECT_NEAR(framed.framing->screenSize, c.halfHeight, 1e-3f);
  framed.Frames(2);
  EXPECT_NEAR(framed.camera->orthographicSize, c.halfHeight, 1e-3f);
  const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  // Orthographic size is half the height, so doubling it gives the height, and the aspect turns
  // that into the width.
  const float across = c.halfHeight * 2.0f * aspect;
  const float high = c.halfHeight * 2.0f;
  EXPECT_LE(across, 64.0f + 1e-3f);
  EXPECT_LE(high, 36.0f + 1e-3f);
  // One side always fills the area exactly.
  EXPECT_TRUE(std::abs(across - 64.0f) < 1e-3f || std::abs(high - 36.0f) < 1e-3f) << across << " x " << high;
}

// The turning point is 64 / 36, or 16:9. Narrower screens keep 36 high, so 4:3 shows 48 across.
// Wider ones are held to 64 across: at 2:1 a height of 36 would need 72, so the height drops to 64
// / 2 = 32 and the size to 16.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraManagerFit,
    ::testing::Values(FitCase{"sixteen by nine shows thirty six high", 1920, 1080, 18.0f},
                      FitCase{"two by one shows sixty four across", 2000, 1000, 16.0f},
                      FitCase{"four by three shows thirty six high and forty eight across", 1024, 768, 18.0f},
                      FitCase{"twenty one by nine shows sixty four across", 2520, 1080, 64.0f / (2520.0f / 1080.0f) / 2.0f},
                      FitCase{"a square shows thirty six high", 800, 800, 18.0f},
                      FitCase{"a tall phone held upright shows thirty six high", 1080, 2340, 18.0f}),
    testsupport::NameOfCase{});

TEST(CameraManager, SetsTheCameraDepthAndTheRoomsTransitionsWhenCreated) {
  FramedRig framed(1920, 1080, true);
  EXPECT_FLOAT_EQ(framed.object->transform().position().z, CameraManager::zDistance);
  for (const engine::CameraRoom& room : framed.rooms->rooms) {
    EXPECT_FLOAT_EQ(room.transitionDuration, 0.65f);
    EXPECT_EQ(room.transitionEaseType, engine::Ease::InOutSine);
    EXPECT_FALSE(room.scaleCameraToFitRoom);
    EXPECT_FALSE(room.zoom);
  }
}

TEST(CameraManager, WhileOffTheRigsOwnZoomShowsAndSwitchingItOnSnapsBackToThePinnedSize) {
  FramedRig framed(1920, 1080);
  framed.Frames(1);
  // The offered size of 3 is dropped and the pinned 18 returned; once the manager is off, the same
  // call hands the 3 back.
  EXPECT_FLOAT_EQ(framed.framing->OverrideSize(0.0f, 3.0f), 18.0f);

  // Zooms only take effect while the framing is off.
  framed.rig->Zoom(-2.0f, 0.0f);
  framed.Frames(1);
  EXPECT_NEAR(framed.camera->orthographicSize, 18.0f, 1e-4f);

  framed.framing->SetEnabled(false);
  EXPECT_FLOAT_EQ(framed.framing->OverrideSize(0.0f, 3.0f), 3.0f);
  framed.Frames(1);
  EXPECT_NEAR(framed.camera->orthographicSize, 3.0f, 1e-4f);

  framed.framing->SetEnabled(true);
  // One frame is enough, as the return to 18 is not eased.
  framed.Frames(1);
  EXPECT_NEAR(framed.camera->orthographicSize, 18.0f, 1e-4f);
}

TEST(CameraManager, RunsAsTheLastSizeOverriderUnlessItsOrderChanges) {
  FramedRig framed(1920, 1080);
  EXPECT_EQ(framed.framing->SOOrder(), 9999);
  framed.framing->SetSOOrder(12);
  EXPECT_EQ(framed.framing->SOOrder(), 12);
}

TEST(CameraManager, ItsForwardFocusSwitchDecidesWhetherTheLeadHoldsWhenTheHeroStops) {
  FramedRig framed(1920, 1080);
  framed.framing->SetForwardFocusEnabled(true);
  EXPECT_TRUE(framed.focus->maintainInfluenceOnStop);
  framed.framing->SetForwardFocusEnabled(false);
  EXPECT_FALSE(framed.focus->maintainInfluenceOnStop);
}

TEST(CameraManager, TheScreenShakeSettingSwitchesTheRigsShake) {
  FramedRig framed(1920, 1080);
  auto* shake = framed.object->AddComponent<engine::CameraShake>();
  // Called on the class, not on an instance: it has to find the rig's shake itself, so the
  // component is added first.
  CameraManager::ApplyScreenShake(false);
  EXPECT_FALSE(shake->enabled());
  EXPECT_FALSE(shake->Shake("SmallShake")) << "a switched-off shake starts nothing";
  CameraManager::ApplyScreenShake(true);
  EXPECT_TRUE(shake->enabled());
}

}  // namespace
