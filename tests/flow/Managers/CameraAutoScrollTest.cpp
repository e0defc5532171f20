/*
 * Tests the auto-scrolling camera mover: the restart lines it builds from its checkpoint map, its
 * place as a camera target, and what it does when a checkpoint is loaded or reached. Checkpoint
 * numbers index checkpointToWaypointMap, whose entries in turn index the route, so a number can
 * fail at either step. Waypoints are stored relative to the mover's start, and the expected world
 * positions are therefore the start plus the waypoint. Reaching a checkpoint stops the scroll, and
 * the hero's touch on its line starts it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogLevel.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "flow/Managers/CameraAutoScroll.h"
#include "flow/MusicSyncedTrigger.h"
#include "foundation/Util/Constants.h"
#include "level/Triggers/RoomActivator.h"
#include "tests/level/LevelTestScene.h"

namespace {

// A level with a camera rig and an auto-scrolling camera mover that starts at (10, 4) on a route
// of four waypoints, with one map entry per checkpoint.
struct AutoScrollScene {
  // Builds the rig before the mover, which finds a camera to attach to when it is set up, then
  // runs one frame so that the restart lines exist when a test begins.
  explicit AutoScrollScene(int entries) {
    engine::GameObject* rigObject = engine::World::CreateGameObject("Main Camera");
    rigObject->AddComponent<engine::Camera>();
    rig = rigObject->AddComponent<engine::CameraRig>();
    rig->horizontalFollowSmoothness = 0.3f;

    // Route and map are filled inside the batch, together with the creation of the component, so
    // that the set-up which builds the lines finds them complete.
    engine::Engine::Current().objects().BeginBatch();
    engine::GameObject* moverObject = level.scene.Object("AutoScroll", {10.0f, 4.0f});
    moverObject->AddComponent<RoomActivator>();
    scroll = moverObject->AddComponent<CameraAutoScroll>();
    scroll->activationType = ActivationType::OnEvent;
    // With the mover starting at (10, 4), the four waypoints lie at (10, 4), (30, 5), (55, 2) and
    // (80, 7) in the world.
    scroll->waypoints = {Waypoint({0.0f, 0.0f}, 0.0f, 4.0f, 0.0f, EasingFunction::Ease::Linear),
                         Waypoint({20.0f, 1.0f}, 0.0f, 4.0f, 0.0f, EasingFunction::Ease::Linear),
                         Waypoint({45.0f, -2.0f}, 0.0f, 4.0f, 0.0f, EasingFunction::Ease::Linear),
                         Waypoint({70.0f, 3.0f}, 0.0f, 4.0f, 0.0f, EasingFunction::Ease::Linear)};
    // Entry i leads to waypoint i and music loop i + 1. Three entries leave waypoint 3 without a
    // checkpoint, which gives the tests a place that no restart uses.
    for (int i = 0; i < entries; ++i) {
      SyncedWaypoint entry;
      entry.waypointIndex = i;
      entry.musicLoopIndex = i + 1;
      scroll->checkpointToWaypointMap.push_back(entry);
    }
    engine::Engine::Current().objects().EndBatch();
    level.Frames(1);
  }

  // Constructed before the constructor's body runs, so the level and its engine are there when the
  // first object is created.
  level_test::LevelScene level{{0.0f, 0.0f}};
  engine::CameraRig* rig = nullptr;
  CameraAutoScroll* scroll = nullptr;
};

TEST(CameraAutoScroll, MakesOneNamedRestartLineForEveryCheckpointButTheStartAtItsWaypoint) {
  AutoScrollScene s(3);
  EXPECT_EQ(engine::GameObject::Find("MusicTimedCheckpoint0"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("MusicTimedCheckpoint3"), nullptr);
  const engine::Vector2 expected[] = {{30.0f, 5.0f}, {55.0f, 2.0f}};  // the mover's start plus the waypoint
  for (int i = 1; i <= 2; ++i) {
    engine::GameObject* line = engine::GameObject::Find("MusicTimedCheckpoint" + std::to_string(i));
    ASSERT_NE(line, nullptr) << "restart line " << i;
    EXPECT_EQ(line->layer(), Constants::TRIGGER_LAYER);
    EXPECT_NEAR(line->transform().position().x, expected[i - 1].x, 1e-4f);
    EXPECT_NEAR(line->transform().position().y, expected[i - 1].y, 1e-4f);
    const auto* box = line->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, (engine::Vector2{1.0f, 36.0f}));
    // An offset of 1 with a width of 1 sets the trigger just right of the waypoint: for the line
    // at x = 30 it covers 30.5 to 31.5.
    EXPECT_EQ(box->offset, (engine::Vector2{1.0f, 0.0f}));
    const auto* music = line->GetComponent<MusicSyncedTrigger>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->loopIndex, i + 1);
    EXPECT_EQ(s.scroll->checkpointToWaypointMap[i].triggerTransform.get(), line);
  }
  EXPECT_FALSE(s.scroll->checkpointToWaypointMap[0].triggerTransform);
}

// Checkpoint 0 is the start and gets no line, so a map with that entry alone makes none.
TEST(CameraAutoScroll, AMapOfOneEntryMakesNoRestartLine) {
  AutoScrollScene s(1);
  EXPECT_EQ(engine::GameObject::Find("MusicTimedCheckpoint1"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("MusicTimedCheckpoint0"), nullptr);
}

TEST(CameraAutoScroll, BecomesTheCamerasTargetWithTheOffsetOfItsFollowSmoothness) {
  AutoScrollScene s(2);
  ASSERT_TRUE(s.scroll->cameraTarget);
  EXPECT_EQ(s.scroll->cameraTarget->targetTransform.get(), &s.scroll->gameObject());
  EXPECT_FLOAT_EQ(s.scroll->cameraTarget->targetInfluenceH, 1.0f);
  // The value is the horizontalFollowSmoothness of 0.3 that the scene gave the rig.
  EXPECT_FLOAT_EQ(s.rig->offsetX, 0.3f);
}

TEST(CameraAutoScroll, ARespawnPutsTheMoverAndTheCameraOnItsCheckpointsWaypointAndIgnoresCheckpointsPastTheMap) {
  AutoScrollScene s(3);
  // Entry 2 leads to waypoint 2, so x is 10 + 45 = 55 for both the mover and the rig.
  s.scroll->OnCheckpointLoaded(2);
  EXPECT_NEAR(s.scroll->transform().position().x, 55.0f, 1e-4f);
  EXPECT_NEAR(s.rig->transform().position().x, 55.0f, 1e-4f);
  // Three entries are numbered 0 to 2, so checkpoint 3 has none and the mover stays where it was.
  s.scroll->OnCheckpointLoaded(3);
  EXPECT_NEAR(s.scroll->transform().position().x, 55.0f, 1e-4f);
}

TEST(CameraAutoScroll, AReachedCheckpointStopsTheScrollOnceAndFramesItsRestartLine) {
  AutoScrollScene s(3);
  s.scroll->StartTheLevel();
  EXPECT_TRUE(s.scroll->isActivated);
  s.scroll->OnCheckpointReached(1, false);
  EXPECT_FALSE(s.scroll->isActivated);
  engine::GameObject* line = engine::GameObject::Find("MusicTimedCheckpoint1");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(s.rig->GetCameraTarget(line->transform()));

  // Crossing the line restarts the scroll from the checkpoint's waypoint; a second touch does nothing.
  auto* music = line->GetComponent<MusicSyncedTrigger>();
  // The trigger is called directly with the hero's object, so the test needs no movement or
  // physics contact.
  music->OnTriggerEnter(*s.level.heroObject);
  EXPECT_TRUE(s.scroll->isActivated);
  EXPECT_EQ(s.scroll->currentIndex, 1);
  // Switches the scroll off and moves the mover to waypoint 3, so a second restart would show
  // twice: the index would fall back to 1 and the scroll would be active.
  s.scroll->SetActive(false);
  s.scroll->TeleportToWaypoint(3, 0.0f, false);
  music->OnTriggerEnter(*s.level.heroObject);
  EXPECT_EQ(s.scroll->currentIndex, 3) << "the second touch moved the mover again";
  EXPECT_FALSE(s.scroll->isActivated);

  // Checkpoints met again, or past the map, leave it alone.
  s.scroll->OnCheckpointReached(2, true);
  s.scroll->OnCheckpointReached(7, false);
  EXPECT_FALSE(s.rig->GetCameraTarget(engine::GameObject::Find("MusicTimedCheckpoint2")->transform()));
}

TEST(CameraAutoScroll, AWaypointPositionOutsideTheMapIsTheOriginWithAnError) {
  AutoScrollScene s(3);
  EXPECT_EQ(s.scroll->GetWaypointPosition(2), (engine::Vector3{45.0f, -2.0f, 0.0f})) << "stored, the start not added";
  engine::LogCapture log;
  EXPECT_EQ(s.scroll->GetWaypointPosition(5), (engine::Vector3{}));
  EXPECT_EQ(s.scroll->GetWaypointPosition(-1), (engine::Vector3{}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "no entry for checkpoint"), 2);
  // Now the map entry exists but names waypoint 9 on a route of four, which fails at the second
  // lookup and logs a different error.
  s.scroll->checkpointToWaypointMap[1].waypointIndex = 9;
  EXPECT_EQ(s.scroll->GetWaypointPosition(1), (engine::Vector3{}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside its route"));
}

}  // namespace
