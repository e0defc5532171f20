/*
 * Drives a room-bound activator against a camera whose rooms are switched by hand and checks the
 * order of its entered and exited events. The scene builder makes the camera first, then the
 * activator, and subscribes to both events before any frame runs, so the event raised at start-up
 * is recorded too. Tests may enter a room before or after the first frame; the list of raised
 * names is the shared record they compare. One test binds a moving platform to a room to see the
 * events take effect on a real prop, and the last removes the camera or leaves it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraRooms.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "level/Props/Platforms/MovingObject.h"
#include "level/Triggers/RoomActivator.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"

namespace {

// A camera with two side-by-side rooms that the test enters by hand, and an activator (or a
// mover with one) bound to a room, with what it has raised so far.
struct RoomScene {
  level_test::LevelScene level{{-30.0f, 0.0f}};
  engine::CameraRooms* rooms = nullptr;
  RoomActivator* activator = nullptr;
  std::vector<std::string> raised;

  // Left is room 0 and Right is room 1. With automatic activation off, the current room changes
  // only when a test calls EnterRoom or ExitAllRooms, wherever the hero stands. The subscribed
  // lambdas hold this scene's address, so it must not be copied or moved.
  explicit RoomScene(int assignedRoom, const char* objectTemplate = nullptr) {
    engine::GameObject* camera = prop_test::BuildOne(
        {{"name", "Camera"},
         {"position", {0, 0, -10}},
         {"components",
          {{{"type", "Camera"}, {"orthographicSize", 5}},
           {{"type", "CameraRig"}},
           {{"type", "CameraRooms"},
            {"automaticRoomActivation", false},
            {"rooms", {{{"id", "Left"}, {"dimensions", {-20, -5, 20, 10}}}, {{"id", "Right"}, {"dimensions", {0, -5, 20, 10}}}}}}}}});
    rooms = camera->GetComponent<engine::CameraRooms>();
    nlohmann::json object = {{"name", "Bound"}};
    if (objectTemplate) {
      // A template has to carry its own RoomActivator, since only the assignedRoom field is set on
      // it here.
      object["template"] = objectTemplate;
      object["set"] = {{{"component", "RoomActivator"}, {"fields", {{"assignedRoom", assignedRoom}}}}};
    } else {
      object["components"] = {{{"type", "RoomActivator"}, {"assignedRoom", assignedRoom}}};
    }
    activator = prop_test::BuildOne(object)->GetComponent<RoomActivator>();
    activator->RoomEntered.Subscribe([this] { raised.emplace_back("entered"); });
    activator->RoomExited.Subscribe([this] { raised.emplace_back("exited"); });
  }
  void Start() { level.Frames(1); }
};

using Raised = std::vector<std::string>;

TEST(RoomActivatorTest, WithoutARoomItTellsItsObjectOnceThatTheSceneHasStarted) {
  RoomScene s(-1);
  s.Start();
  EXPECT_EQ(s.raised, Raised{"entered"});
  s.rooms->EnterRoom(1, false);
  s.rooms->EnterRoom(0, false);
  s.level.Frames(3);
  EXPECT_EQ(s.raised, Raised{"entered"}) << "the camera's rooms do not concern it";
}

TEST(RoomActivatorTest, BoundToARoomItBeginsWhenTheCameraEntersAndEndsWhenTheCameraMovesOn) {
  RoomScene s(1);
  s.Start();
  EXPECT_EQ(s.raised, Raised{"exited"}) << "the camera is not in its room at the start";
  s.raised.clear();

  s.rooms->EnterRoom(1, false);
  EXPECT_EQ(s.raised, Raised{"entered"});
  EXPECT_EQ(s.activator->currentRoom, 1);
  s.rooms->EnterRoom(1, false);
  EXPECT_EQ(s.raised, Raised{"entered"}) << "already in it";

  s.rooms->EnterRoom(0, false);
  EXPECT_EQ(s.raised, (Raised{"entered", "exited"}));
  EXPECT_EQ(s.activator->currentRoom, 0);
  s.rooms->EnterRoom(1, false);
  s.rooms->ExitAllRooms();
  EXPECT_EQ(s.raised, (Raised{"entered", "exited", "entered", "exited"})) << "leaving every room ends it too";
}

TEST(RoomActivatorTest, StartingInsideItsRoomBeginsAtOnce) {
  RoomScene s(0);
  // The room is entered before the first frame, so the activator must read the current room as it
  // starts. A lone "entered" shows that it does not raise "exited" first and correct itself later.
  s.rooms->EnterRoom(0, false);
  s.Start();
  EXPECT_EQ(s.raised, Raised{"entered"});
}

TEST(RoomActivatorTest, ARoomBoundMoverRunsOnlyWhileTheCameraIsInItsRoom) {
  RoomScene s(1, "templates/Level/MovingPlatform.json");
  auto* mover = s.activator->GetComponent<MovingObject>();
  ASSERT_NE(mover, nullptr);
  const float startX = mover->transform().position().x;
  s.Start();
  EXPECT_FALSE(mover->isActivated);
  s.level.Seconds(1.5f);
  EXPECT_FLOAT_EQ(mover->transform().position().x, startX) << "off while the camera is elsewhere";

  s.rooms->EnterRoom(1, false);
  EXPECT_TRUE(mover->isActivated);
  s.level.Seconds(1.5f);
  EXPECT_GT(mover->transform().position().x, startX + 1.0f);

  s.rooms->EnterRoom(0, false);
  EXPECT_FALSE(mover->isActivated);
  // Two frames are far too short to travel back more than one unit at the pace seen above, so the
  // mover has to be put back at its stop rather than sent there.
  s.level.Frames(2);
  EXPECT_NEAR(mover->transform().position().x, startX, 1e-3f) << "back at its first stop";
}

TEST(RoomActivatorTest, AnActivatorOutlivingTheCameraOrBoundToAMissingRoomIsSafe) {
  {
    // Only rooms 0 and 1 exist, so 5 matches neither: the activator logs an error and counts as
    // outside its room.
    RoomScene s(5);
    engine::LogCapture log;
    s.Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "room 5"));
    EXPECT_EQ(s.raised, Raised{"exited"});
    // The camera goes first, so the activator's own teardown runs when the rooms it was bound to
    // no longer exist. The rooms pointer must not be used after this.
    engine::World::Destroy(&s.rooms->gameObject());
    s.level.Frames(1);
    engine::World::Destroy(&s.activator->gameObject());
    s.level.Frames(1);
  }
  {
    level_test::LevelScene level{{-30.0f, 0.0f}};
    // The capture starts before the object is built, so an error logged during building or on the
    // first frame is caught either way.
    engine::LogCapture log;
    auto* lone = prop_test::BuildOne({{"name", "Lone"}, {"components", {{{"type", "RoomActivator"}, {"assignedRoom", 0}}}}})
                     ->GetComponent<RoomActivator>();
    int entered = 0;
    lone->RoomEntered.Subscribe([&] { ++entered; });
    level.Frames(1);
    EXPECT_EQ(entered, 1) << "with no camera rooms it starts with the scene";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no rooms"));
  }
}

}  // namespace
