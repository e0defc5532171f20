/*
 * Loads a camera rig and its extensions from scene JSON, checks that the authored values reach the
 * components, then runs frames to show that the loaded rig works. The scene goes through
 * SceneLoader into the engine's objects, and the cinematic, once played, must carry the camera to
 * the second object. Room lookup and the cinematic both depend on references and numbers having
 * been read correctly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRooms.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/CameraWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogLevel.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/ScopedGlobals.h"

using namespace engine;

namespace {

// The rig as a level scene authors it.
constexpr const char* k_Scene = R"({"objects": [
  {"name": "Rig", "components": [
    {"type": "Camera", "orthographicSize": 6},
    {"type": "CameraRig", "horizontalFollowSmoothness": 0, "verticalFollowSmoothness": 0, "followVertical": false},
    {"type": "CameraWindow", "cameraWindowRect": [0, 0, 0.1, 0.5]},
    {"type": "CameraShake", "shakePresets": [{"name": "Thud", "strength": [0.2, 0.4], "duration": 0.2}]},
    {"type": "CameraRooms", "rooms": [
      {"id": "floor0", "dimensions": [0, 0, 100, 12], "transitionDuration": 0.65, "transitionEaseType": 3},
      {"id": "floor1", "dimensions": [0, 50, 100, 12], "scaleCameraToFitRoom": true}]},
    {"type": "CameraCinematics", "endDuration": 0.5,
     "cinematicTargets": [{"targetTransform": "spot", "easeInDuration": 0.75, "holdDuration": 3, "zoom": 1.5}]}
  ]},
  {"name": "Spot", "id": "spot", "position": [40, 6, 0]}
]})";

TEST(CameraRigSceneTest, AuthoredFieldsLoadIntoTheRigAndItsExtensions) {
  const testsupport::ScopedScreenSize screen(1920, 1080);
  Engine engine;
  LogCapture log;
  auto roots = SceneLoader::BuildScene(engine.objects(), nlohmann::json::parse(k_Scene), "rig-scene");
  // Roots come back in the order they are authored: the rig first, the spot second.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  GameObject& rigObject = *roots[0];
  auto* rig = rigObject.GetComponent<CameraRig>();
  ASSERT_NE(rig, nullptr);
  EXPECT_FALSE(rig->followVertical);
  EXPECT_FLOAT_EQ(rig->startSize(), 6.0f);
  EXPECT_FLOAT_EQ(rigObject.GetComponent<CameraWindow>()->height(), 0.5f);
  auto* shake = rigObject.GetComponent<CameraShake>();
  ASSERT_EQ(shake->shakePresets.size(), 1u);
  EXPECT_EQ(shake->shakePresets[0].strength, (Vector2{0.2f, 0.4f}));
  auto* rooms = rigObject.GetComponent<CameraRooms>();
  ASSERT_EQ(rooms->rooms.size(), 2u);
  // The scene gives the ease as the number 3, so reordering the Ease values would change what
  // existing scenes mean.
  EXPECT_EQ(rooms->rooms[0].transitionEaseType, Ease::InOutSine);
  EXPECT_TRUE(rooms->rooms[1].scaleCameraToFitRoom);
  // Height 55 lies in floor1, which spans 50 to 62, and above floor0, which ends at 12.
  EXPECT_EQ(rooms->ComputeRoomIndex({10, 55}), 1);
  auto* cinematics = rigObject.GetComponent<CameraCinematics>();
  ASSERT_EQ(cinematics->cinematicTargets.size(), 1u);
  // The rig names "spot" before that object appears in the scene, so the reference has to be
  // resolved after both objects exist.
  EXPECT_EQ(cinematics->cinematicTargets[0].targetTransform.get(), roots[1]);

  int reached = -1;
  cinematics->OnCinematicTargetReached.Subscribe([&](int i) { reached = i; });
  engine.Frame(0.1);
  cinematics->Play();
  // Ten frames make 1 second, past the 0.75 second ease-in and well inside the 3 second hold. The
  // camera therefore rests on the spot at x 40, with its size divided by the zoom: 6 / 1.5 = 4.
  for (int i = 0; i < 10; ++i) engine.Frame(0.1);
  EXPECT_EQ(reached, 0);
  EXPECT_NEAR(rigObject.transform().position().x, 40.0f, 1e-3f);
  EXPECT_NEAR(rigObject.GetComponent<Camera>()->orthographicSize, 4.0f, 1e-3f);
}

}  // namespace
