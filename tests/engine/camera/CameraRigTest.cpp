/*
 * Drives a camera rig through whole engine frames and checks where the camera ends up and how
 * large its view is. Targets, zooms and extensions are set between frames, and a frame turns them
 * into a followed position and size, which overriders, shake, rooms and cinematics may then alter.
 * The shared fixture turns smoothing off, so most results can be worked out by hand from a size-5
 * camera on a 16:9 screen. Triggers are checked by the calls they record, and the last test builds
 * its own rig to start without a camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigExtension.h"
#include "engine/camera/CameraRooms.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/CameraTrigger.h"
#include "engine/camera/CameraWindow.h"
#include "engine/camera/ForwardFocus.h"
#include "engine/camera/ISizeOverrider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogLevel.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Easing.h"
#include "tests/support/ScopedGlobals.h"

using namespace engine;

namespace {

// A 16:9 screen and a rig with a size-5 camera that snaps to its goal (no smoothing).
class CameraRigTest : public ::testing::Test {
 protected:
  // Runs after the fixture's members are built, so the engine exists before objects are created.
  // The size is 5 before the first frame, and the zoom and reset results are measured from it.
  void SetUp() override {
    rigObject = World::CreateGameObject("Rig");
    camera = rigObject->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    rig = rigObject->AddComponent<CameraRig>();
    rig->horizontalFollowSmoothness = 0.0f;
    rig->verticalFollowSmoothness = 0.0f;
  }
  GameObject* MakeTarget(Vector2 at) {
    GameObject* g = World::CreateGameObject("Target");
    g->transform().SetPosition(at);
    return g;
  }
  // A frame is 0.1 s by default, so Run(5) stands for half a second in the timed tests.
  void Run(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  Vector2 CameraAt() const { return rigObject->transform().position().xy(); }

  // Declared before the engine, so the screen size is in place when the engine is built and is
  // restored only after the engine is gone.
  testsupport::ScopedScreenSize screen{1920, 1080};
  Engine engine;
  // Plain pointers to objects made through World; the fixture never deletes them.
  GameObject* rigObject = nullptr;
  Camera* camera = nullptr;
  CameraRig* rig = nullptr;
};

constexpr float k_Tol = 1e-3f;
// The orthographic size is half the view's height, and the aspect turns it into half the width. It
// holds only while the camera keeps size 5.
const float k_HalfViewW = 5.0f * 16.0f / 9.0f;  // 8.889

// Each axis has its own weights. Both targets weigh 1 vertically, so y is (0 + 10) / 2 = 5, while
// x leans towards the heavier target at 0.
TEST_F(CameraRigTest, FollowsInfluenceWeightedMidPointPerAxis) {
  GameObject* a = MakeTarget({10, 0});
  GameObject* b = MakeTarget({0, 10});
  rig->AddCameraTarget(a->transform(), 1.0f, 1.0f);
  rig->AddCameraTarget(b->transform(), 3.0f, 1.0f);
  Run(1);
  EXPECT_NEAR(CameraAt().x, 2.5f, k_Tol);  // (10*1 + 0*3) / 4
  EXPECT_NEAR(CameraAt().y, 5.0f, k_Tol);

  // A total influence below 1 only pulls part of the way: the camera's own place makes up the rest.
  rig->RemoveCameraTarget(b->transform());
  rig->AdjustCameraTargetInfluence(a->transform(), 0.5f, 0.5f);
  // Starts from 0 so the pull can be traced: half of the 10 units gives 5, then half of the
  // remaining 5 gives 7.5.
  rig->MoveCameraInstantlyToPosition({0, 0});
  Run(1);
  EXPECT_NEAR(CameraAt().x, 5.0f, k_Tol);
  Run(1);
  EXPECT_NEAR(CameraAt().x, 7.5f, k_Tol);

  // Switching an axis off freezes it; the other still follows.
  rig->followVertical = false;
  // With full weight again, x reaches 20 in one frame, so a y that stays put can only come from
  // the switch.
  rig->AdjustCameraTargetInfluence(a->transform(), 1.0f, 1.0f);
  a->transform().SetPosition({20, 30});
  const float yBefore = CameraAt().y;
  Run(1);
  EXPECT_NEAR(CameraAt().x, 20.0f, k_Tol);
  EXPECT_FLOAT_EQ(CameraAt().y, yBefore);
}

TEST_F(CameraRigTest, SmoothFollowApproachesWithoutOvershoot) {
  rig->horizontalFollowSmoothness = 0.3f;
  rig->AddCameraTarget(MakeTarget({10, 0})->transform());
  float last = 0.0f;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(1.0 / 60);
    const float x = CameraAt().x;
    // Position may never fall back or pass the target; the small margins absorb float rounding.
    // After 120 frames, 2 seconds, it must be nearly there.
    ASSERT_GE(x, last - 1e-5f);
    ASSERT_LE(x, 10.0f + 1e-4f);
    last = x;
  }
  EXPECT_NEAR(last, 10.0f, 0.05f);
}

TEST_F(CameraRigTest, ReweightingAndRemovalTakeTheirDuration) {
  GameObject* a = MakeTarget({0, 0});
  GameObject* b = MakeTarget({12, 0});
  // The returned records are kept so that weight and liveness can be read while a target fades and
  // after it has gone.
  auto aRecord = rig->AddCameraTarget(a->transform());
  auto record = rig->AddCameraTarget(b->transform(), 1.0f, 1.0f, 1.0f);  // fades in over 1 s
  Run(5);  // 0.5 s: b weighs 0.5
  EXPECT_NEAR(record->targetInfluenceH, 0.5f, 1e-3f);
  // Target a weighs 1 and b 0.5, so the mid point is 12 * 0.5 / 1.5 = 4. At full weight it becomes
  // 12 / 2 = 6.
  EXPECT_NEAR(CameraAt().x, 12.0f * 0.5f / 1.5f, 1e-2f);
  Run(5);
  EXPECT_NEAR(CameraAt().x, 6.0f, 1e-2f);

  // A timed removal keeps the target in the list while its weight falls, so the count is still 2
  // at half time.
  rig->RemoveCameraTarget(b->transform(), 1.0f);
  Run(5);
  EXPECT_NEAR(record->targetInfluenceH, 0.5f, 1e-3f);
  EXPECT_EQ(rig->cameraTargets().size(), 2u);
  // One frame more than the fade needs, so rounding in the summed frame times cannot leave the
  // target listed.
  Run(6);
  EXPECT_EQ(rig->cameraTargets().size(), 1u);
  EXPECT_NEAR(CameraAt().x, 0.0f, 1e-3f);

  // A destroyed target drops out and the record reads as gone; nothing dangles.
  World::Destroy(a);
  Run(2);  // the destroy lands at the end of the first frame
  EXPECT_TRUE(rig->cameraTargets().empty());
  EXPECT_FALSE(aRecord->alive());
}

TEST_F(CameraRigTest, CameraWindowHoldsUntilThePointLeavesItAndItsHeightCanChange) {
  auto* window = rigObject->AddComponent<CameraWindow>();
  window->cameraWindowRect = {0.0f, 0.0f, 0.3f, 0.3f};  // half extents: 2.667 x 1.5 on a 17.78 x 10 view
  GameObject* t = MakeTarget({0, 0});
  rig->AddCameraTarget(t->transform());
  Run(1);
  // Within the half extents on both axes, so the camera doesn't move.
  t->transform().SetPosition({2.0f, 1.0f});
  Run(1);
  EXPECT_NEAR(CameraAt().x, 0.0f, k_Tol);
  EXPECT_NEAR(CameraAt().y, 0.0f, k_Tol);
  t->transform().SetPosition({4.0f, 1.0f});
  Run(1);
  // The camera moves only as far as it takes to put the point on the window's edge: 4 - 2.667 =
  // 1.333.
  EXPECT_NEAR(CameraAt().x, 4.0f - 0.15f * 2.0f * k_HalfViewW, k_Tol);
  EXPECT_NEAR(CameraAt().y, 0.0f, k_Tol);
  window->SetHeight(0.0f);  // no vertical dead zone: the camera sits on the point's height
  Run(1);
  EXPECT_NEAR(CameraAt().y, 1.0f, k_Tol);
}

TEST_F(CameraRigTest, ForwardFocusLeadsAndKeepsOrDropsItWhenStopped) {
  auto* focus = rigObject->AddComponent<ForwardFocus>();
  // The lead is a fraction of half the view's width, so 0.5 puts the camera 4.444 ahead of the
  // target.
  focus->horizontalFocus = 0.5f;
  focus->transitionSmoothness = 0.0f;
  GameObject* t = MakeTarget({0, 0});
  rig->AddCameraTarget(t->transform());
  Run(1);
  // The step from 0 to 1 between two frames is what gives the focus a direction; in the later
  // frames the target stands still.
  t->transform().SetPosition({1, 0});
  Run(1);
  EXPECT_NEAR(CameraAt().x, 1.0f + 0.5f * k_HalfViewW, k_Tol);
  focus->maintainInfluenceOnStop = true;
  Run(1);
  EXPECT_NEAR(CameraAt().x, 1.0f + 0.5f * k_HalfViewW, k_Tol);
  // Without the flag the lead is dropped as soon as the target rests, and with no smoothing the
  // camera is back on it in one frame.
  focus->maintainInfluenceOnStop = false;
  Run(1);
  EXPECT_NEAR(CameraAt().x, 1.0f, k_Tol);
}

TEST_F(CameraRigTest, TimedZoomFollowsItsEase) {
  struct Case {
    Ease ease;
    float amount;
  };
  for (const Case c : {Case{Ease::Linear, -2.0f}, Case{Ease::InOutSine, -6.0f / 2.0f}, Case{Ease::InQuad, 3.0f}}) {
    // Brings the size back to 5, so each case starts from the same place and not from the previous
    // zoom's result.
    rig->Reset();
    rig->Zoom(c.amount, 1.0f, c.ease);
    Run(3);  // 0.3 s
    // The ease shapes the change, not the size itself. At 0.3 s the linear case gives 5 - 2 * 0.3
    // = 4.4, and InQuad gives 5 + 3 * 0.09 = 5.27.
    EXPECT_NEAR(camera->orthographicSize, 5.0f + c.amount * Easing::Evaluate(c.ease, 0.3f), 1e-3f);
    EXPECT_TRUE(rig->isZooming());
    // Brings the total to 1.1 s, past the end, where the size must stop exactly at the full
    // amount.
    Run(8);
    EXPECT_NEAR(camera->orthographicSize, 5.0f + c.amount, 1e-4f);
    EXPECT_FALSE(rig->isZooming());
  }
  // A zoom past zero stops at the smallest size instead of flipping the view.
  rig->Zoom(-50.0f, 0.0f);
  Run(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, CameraRig::k_MinSize);
}

// Pins the size while enabled, as the game's own camera manager does.
class PinnedSize : public CameraRigExtension, public ISizeOverrider {
 public:
  float pinned = 18.0f;
  int order = 9999;
  // The base Awake runs before the rig is asked for, and registration is skipped if there is none.
  // Adding the component is thus enough to pin the size.
  void Awake() override {
    CameraRigExtension::Awake();
    if (rig()) rig()->AddSizeOverrider(Ref<ISizeOverrider>(this, this));
  }
  // It stays registered when disabled, so it must hand the incoming size on unchanged to keep the
  // chain intact.
  float OverrideSize(float, float originalSize) override { return enabled() ? pinned : originalSize; }
  int SOOrder() const override { return order; }
};

// Doubles whatever size reaches it, which makes its place in the order visible. It ignores its
// enabled state and is registered by the test.
class Doubler : public CameraRigExtension, public ISizeOverrider {
 public:
  int order = 0;
  float OverrideSize(float, float originalSize) override { return originalSize * 2.0f; }
  int SOOrder() const override { return order; }
};

TEST_F(CameraRigTest, SizeOverridersRunInOrderAndADisabledExtensionPassesTheZoomThrough) {
  auto* pin = rigObject->AddComponent<PinnedSize>();
  Run(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 18.0f);
  rig->Zoom(-2.0f, 0.0f);
  Run(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 18.0f);  // zooms wait while the pin holds
  pin->SetEnabled(false);
  Run(1);
  // The zoom was applied behind the pin, not lost: 5 - 2 = 3 shows once the pin lets go.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.0f);
  pin->SetEnabled(true);
  Run(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 18.0f);

  auto* doubler = rigObject->AddComponent<Doubler>();
  rig->AddSizeOverrider(Ref<ISizeOverrider>(doubler, doubler));
  pin->SetEnabled(false);
  Run(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 6.0f);  // doubler (0) then pin (9999, passing through)
  // The order changes after registration and must still count, so it cannot be fixed when the
  // overrider is added. Pin first gives 18 * 2 = 36; the old order would give 18.
  doubler->order = 10000;
  pin->SetEnabled(true);
  Run(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 36.0f);  // pin first now, then doubled
  // A destroyed overrider must drop out of the chain without being unregistered. The second frame
  // is there because a destroy takes effect at the end of a frame.
  World::Destroy(doubler);
  Run(2);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 18.0f);
}

// Shifts the shown position by a fixed step, so any feedback into the follow would add up from
// frame to frame.
class Nudge : public CameraRigExtension, public IPositionOverrider {
 public:
  Vector2 by{1.0f, 0.0f};
  Vector2 OverridePosition(float, Vector2 originalPosition) override { return originalPosition + by; }
  int POOrder() const override { return 0; }
};

TEST_F(CameraRigTest, OffsetsAndPositionOverridersShapeTheFinalPositionOnly) {
  // Offsets are fractions of half the view: x gives 2 + 0.5 * 8.889 = 6.444, and y gives 2 - 1 * 5
  // = -3.
  rig->offsetX = 0.5f;
  rig->offsetY = -1.0f;
  rig->AddCameraTarget(MakeTarget({2, 2})->transform());
  Run(1);
  EXPECT_NEAR(CameraAt().x, 2.0f + 0.5f * k_HalfViewW, k_Tol);
  EXPECT_NEAR(CameraAt().y, 2.0f - 5.0f, k_Tol);
  auto* nudge = rigObject->AddComponent<Nudge>();
  rig->AddPositionOverrider(Ref<IPositionOverrider>(nudge, nudge));
  Run(3);  // the overrider moves what is shown, not what is followed: no drift
  EXPECT_NEAR(CameraAt().x, 3.0f + 0.5f * k_HalfViewW, k_Tol);
  // rig->position() is the followed point before overriders, so it stays one unit behind the shown
  // camera.
  EXPECT_NEAR(rig->position().x, 2.0f + 0.5f * k_HalfViewW, k_Tol);
}

TEST_F(CameraRigTest, ShakeMovesTheCameraOnlyWhileEnabledAndNeverMovesTheFollow) {
  auto* shake = rigObject->AddComponent<CameraShake>();
  rig->AddCameraTarget(MakeTarget({3, 3})->transform());
  Run(1);
  // No presets are set here, so the component has to bring "Quake" and "SmallShake" itself.
  ASSERT_TRUE(shake->Shake("Quake"));
  float maxDeviation = 0.0f;
  for (int i = 0; i < 10; ++i) {
    engine.Frame(1.0 / 60);
    // The largest distance over several frames is kept, since a shake can pass close to the centre
    // in a single one.
    maxDeviation = std::max(maxDeviation, (CameraAt() - Vector2{3, 3}).magnitude());
    EXPECT_NEAR(rig->position().x, 3.0f, k_Tol);
  }
  EXPECT_GT(maxDeviation, 0.01f);

  shake->SetEnabled(false);  // the settings' switch: stops the running shake, refuses new ones
  Run(1);
  // Compared exactly: a stopped shake must leave no remainder in the position.
  EXPECT_EQ(CameraAt(), (Vector2{3, 3}));
  EXPECT_FALSE(shake->Shake("SmallShake"));
  Run(1);
  EXPECT_EQ(CameraAt(), (Vector2{3, 3}));

  shake->SetEnabled(true);
  LogCapture log;
  // Enabled again first, so the refusal comes from the unknown name and not from the switch.
  EXPECT_FALSE(shake->Shake("NoSuchShake"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchShake"));
  ASSERT_TRUE(shake->Shake("SmallShake"));
  Run(10);  // well past its duration
  EXPECT_FALSE(shake->isShaking());
  EXPECT_NEAR((CameraAt() - Vector2{3, 3}).magnitude(), 0.0f, k_Tol);
}

TEST_F(CameraRigTest, RoomsClampTheViewAndTransitionWithEvents) {
  auto* rooms = rigObject->AddComponent<CameraRooms>();
  CameraRoom first;
  // Dimensions are left, bottom, width and height: the first room spans x 0 to 40 and the second
  // 40 to 80, sharing an edge.
  first.dimensions = {0, 0, 40, 20};
  first.transitionDuration = 1.0f;
  first.transitionEaseType = Ease::Linear;
  CameraRoom second = first;
  second.dimensions = {40, 0, 40, 20};
  rooms->rooms = {first, second};
  std::vector<std::pair<int, int>> started;
  std::vector<std::pair<int, int>> finished;
  rooms->OnStartedTransition.Subscribe([&](int to, int from) { started.emplace_back(to, from); });
  rooms->OnFinishedTransition.Subscribe([&](int to, int from) { finished.emplace_back(to, from); });

  // Centred on (1, 1) the view would reach outside the room, so the camera is held half a view
  // from the left and bottom edges, at 8.889 and 5.
  GameObject* t = MakeTarget({1, 1});
  rig->AddCameraTarget(t->transform());
  Run(1);
  EXPECT_EQ(rooms->currentRoomIndex(), 0);
  EXPECT_NEAR(CameraAt().x, k_HalfViewW, k_Tol);  // the view's left edge on the room's
  EXPECT_NEAR(CameraAt().y, 5.0f, k_Tol);
  ASSERT_EQ(started.size(), 1u);
  // The pair is the new room, then the old; -1 means there was no room before.
  EXPECT_EQ(started[0], std::make_pair(0, -1));

  // The second room allows camera x from 48.889 to 71.111, so 60 is reached without clamping and
  // the transition's end is the target itself.
  t->transform().SetPosition({60, 10});
  Run(1);
  EXPECT_EQ(rooms->currentRoomIndex(), 1);
  EXPECT_EQ(started.back(), std::make_pair(1, 0));
  EXPECT_EQ(finished.size(), 1u);  // the first entry had no camera to move from
  Run(4);  // 0.5 s into the 1 s transition
  const float from = k_HalfViewW;
  // Halfway on a linear ease: 8.889 + 51.111 * 0.5 = 34.444.
  EXPECT_NEAR(CameraAt().x, from + (60.0f - from) * 0.5f, 0.05f);
  EXPECT_TRUE(rooms->isTransitioning());
  Run(6);
  EXPECT_FALSE(rooms->isTransitioning());
  EXPECT_NEAR(CameraAt().x, 60.0f, k_Tol);
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[1], std::make_pair(1, 0));

  EXPECT_EQ(rooms->ComputeRoomIndex({10, 10}), 0);
  // Height 30 is above both rooms, which end at 20, so there is no room to report.
  EXPECT_EQ(rooms->ComputeRoomIndex({10, 30}), -1);
  LogCapture log;
  // An index outside the list logs an error and leaves the current room as it was.
  rooms->EnterRoom(7, false);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no room 7"));
  EXPECT_EQ(rooms->currentRoomIndex(), 1);
}

TEST_F(CameraRigTest, RoomWithoutTransitionSnapsAndScaleToFitSizesTheView) {
  auto* rooms = rigObject->AddComponent<CameraRooms>();
  // The target at 0 lies outside the room, so the room has to be entered by hand.
  rooms->automaticRoomActivation = false;
  CameraRoom small;
  small.dimensions = {100, 0, 16, 20};
  small.scaleCameraToFitRoom = true;
  rooms->rooms = {small};
  rig->AddCameraTarget(MakeTarget({0, 0})->transform());
  Run(1);
  rooms->EnterRoom(0, false);
  Run(1);
  EXPECT_NEAR(camera->orthographicSize, 16.0f / (2.0f * 16.0f / 9.0f), 1e-4f);  // width-limited: 4.5
  // At size 4.5 the view is exactly 16 wide, as is the room from 100 to 116, so its centre at 108
  // is the only place left for the camera however far away the target is.
  EXPECT_NEAR(CameraAt().x, 108.0f, k_Tol);
}

TEST_F(CameraRigTest, CinematicVisitsHoldsAndReturns) {
  auto* cinematics = rigObject->AddComponent<CameraCinematics>();
  cinematics->endDuration = 1.0f;
  cinematics->endEaseType = Ease::Linear;
  GameObject* spot = MakeTarget({20, 0});
  // The numbers are ease-in time, hold time and zoom. Zoom divides the size, so 2 takes it from 5
  // to 2.5, passing 3.75 halfway.
  cinematics->AddCinematicTarget(spot->transform(), 1.0f, 1.0f, 2.0f, Ease::Linear);
  rig->AddCameraTarget(MakeTarget({0, 0})->transform());
  std::vector<std::string> events;
  cinematics->OnCinematicTargetReached.Subscribe([&](int i) { events.push_back("reached " + std::to_string(i)); });
  cinematics->OnCinematicFinished.Subscribe([&] { events.push_back("finished"); });
  Run(1);
  cinematics->Play();
  Run(5);  // 0.5 s of the ease-in
  EXPECT_NEAR(CameraAt().x, 10.0f, 1e-2f);
  EXPECT_NEAR(camera->orthographicSize, 3.75f, 1e-2f);
  Run(5);
  EXPECT_EQ(events, (std::vector<std::string>{"reached 0"}));
  // 1.9 s in all, just short of the hold's end at 2 s, so the camera must still be at the spot.
  Run(9);  // holding
  EXPECT_NEAR(CameraAt().x, 20.0f, 1e-3f);
  EXPECT_NEAR(camera->orthographicSize, 2.5f, 1e-3f);
  EXPECT_TRUE(cinematics->isPlaying());
  // Reaches 3.4 s, past the return. The finished event must come once, after the camera is back
  // and not when the hold ends.
  Run(15);  // hold ends at 2 s, the return at 3 s
  EXPECT_EQ(events, (std::vector<std::string>{"reached 0", "finished"}));
  EXPECT_FALSE(cinematics->isPlaying());
  EXPECT_NEAR(CameraAt().x, 0.0f, 1e-3f);
  EXPECT_NEAR(camera->orthographicSize, 5.0f, 1e-3f);
}

TEST_F(CameraRigTest, StoppedCinematicReturnsAndAGoneTargetIsSkipped) {
  auto* cinematics = rigObject->AddComponent<CameraCinematics>();
  // With no return time, one frame after Stop is enough to bring the camera back.
  cinematics->endDuration = 0.0f;
  GameObject* gone = MakeTarget({50, 0});
  GameObject* spot = MakeTarget({-10, 0});
  cinematics->AddCinematicTarget(gone->transform(), 0.0f, 1.0f);
  cinematics->AddCinematicTarget(spot->transform(), 0.0f, 10.0f);
  int reached = -1;
  cinematics->OnCinematicTargetReached.Subscribe([&](int i) { reached = i; });
  World::Destroy(gone);
  // Lets the destroy take effect, so the first cinematic target is already gone when Play starts.
  Run(1);
  LogCapture log;
  cinematics->Play();
  Run(1);
  // The reported index is the place in the list, so skipping the first entry gives 1, not 0. The
  // 10 second hold leaves it to Stop to end the cinematic.
  EXPECT_EQ(reached, 1);
  EXPECT_NEAR(CameraAt().x, -10.0f, k_Tol);
  cinematics->Stop();
  Run(1);
  EXPECT_FALSE(cinematics->isPlaying());
  EXPECT_NEAR(CameraAt().x, 0.0f, k_Tol);
}

TEST_F(CameraRigTest, ResetCentresOnTargetsAndRestoresSize) {
  rig->horizontalFollowSmoothness = 1.0f;
  rig->verticalFollowSmoothness = 1.0f;
  rig->AddCameraTarget(MakeTarget({30, -4})->transform());
  rig->Zoom(3.0f, 0.0f);
  Run(2);
  // Shows that smoothing is at work and the camera hasn't arrived, so the jump below can only come
  // from Reset.
  EXPECT_LT(CameraAt().x, 29.0f);
  // Takes effect at once, without a frame, and ignores smoothing. The frame that follows must not
  // drift away again through motion left over from the smoothing.
  rig->Reset();
  EXPECT_EQ(CameraAt(), (Vector2{30, -4}));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
  Run(1);
  EXPECT_NEAR(CameraAt().x, 30.0f, k_Tol);

  rig->MoveCameraInstantlyToPosition({-5, 2});
  EXPECT_EQ(CameraAt(), (Vector2{-5, 2}));
  // The camera object's z is its own (the game sets it) and survives the rig's moves.
  Vector3 p = rigObject->transform().position();
  p.z = -31.163f;
  rigObject->transform().SetPosition(p);
  Run(1);
  EXPECT_FLOAT_EQ(rigObject->transform().position().z, -31.163f);
}

// Runs the base behaviour first and then notes the call, so tests can check both the order and the
// number of enters and exits.
class CountingTrigger : public CameraTrigger {
 public:
  std::vector<std::string> calls;
  void EnteredTrigger() override {
    CameraTrigger::EnteredTrigger();
    calls.push_back("enter");
  }
  void ExitedTrigger() override {
    CameraTrigger::ExitedTrigger();
    calls.push_back("exit");
  }
};

TEST_F(CameraRigTest, TriggerVolumesSeeTheTrackedPointComeAndGo) {
  GameObject* volume = World::CreateGameObject("Volume");
  volume->transform().SetPosition({10, 0});
  auto* trigger = volume->AddComponent<CountingTrigger>();
  // Centred on (10, 0), the volume spans x 8 to 12 and y -2 to 2.
  trigger->size = {4, 4};
  GameObject* t = MakeTarget({0, 0});
  rig->AddCameraTarget(t->transform());
  Run(1);
  t->transform().SetPosition({9, 1});
  // Two frames inside must give a single enter, since calls mark the crossing and not the stay.
  Run(2);
  t->transform().SetPosition({20, 1});
  Run(1);
  t->transform().SetPosition({10, 0});
  Run(1);
  trigger->SetEnabled(false);  // leaving by being switched off counts as an exit
  EXPECT_EQ(trigger->calls, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
  EXPECT_FALSE(trigger->isInside());
}

TEST_F(CameraRigTest, ColliderTriggerVolumesCountOnlyTheRigsTargets) {
  // Physics layers are shared between tests, so they are reset here and again at the end. Physics
  // is installed before any collider is made.
  PhysicsLayers::Reset();
  PhysicsSystem::Install(engine, false);
  GameObject* volume = World::CreateGameObject("Volume");
  auto* box = volume->AddComponent<BoxCollider2D>();
  box->size = {2, 2};
  box->isTrigger = true;
  auto* trigger = volume->AddComponent<CountingTrigger>();
  trigger->size = {100, 100};  // ignored: the collider is the volume
  // Each mover is a 1 by 1 box on a kinematic body, which gravity and contacts don't push, so only
  // the test moves it.
  auto makeMover = [&](const char* name, Vector2 at) {
    GameObject* g = MakeTarget(at);
    g->name = name;
    g->AddComponent<BoxCollider2D>()->size = {1, 1};
    g->AddComponent<Rigidbody2D>()->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    return g;
  };
  GameObject* hero = makeMover("hero", {5, 0});
  GameObject* mover = makeMover("mover", {-5, 0});
  GameObject* stranger = makeMover("stranger", {8, 0});
  rig->AddCameraTarget(hero->transform());
  rig->AddCameraTarget(mover->transform());
  Run(1);
  // The stranger stands in the middle of the volume but isn't a camera target, so nothing may be
  // called.
  stranger->transform().SetPosition({0, 0});
  Run(1);
  EXPECT_TRUE(trigger->calls.empty());
  // Both boxes, spanning 0 to 1 and -1 to 0, lie within the volume's -1 to 1. Two targets arriving
  // in the same frame still count as one enter.
  hero->transform().SetPosition({0.5f, 0});
  mover->transform().SetPosition({-0.5f, 0});
  Run(1);
  EXPECT_EQ(trigger->calls, (std::vector<std::string>{"enter"}));
  hero->transform().SetPosition({5, 0});
  Run(1);
  EXPECT_EQ(trigger->calls.size(), 1u);  // the mover is still inside
  // The exit comes only when the last target has left.
  mover->transform().SetPosition({-5, 0});
  Run(1);
  EXPECT_EQ(trigger->calls, (std::vector<std::string>{"enter", "exit"}));
  PhysicsLayers::Reset();
}

// Doesn't use the fixture, whose rig already has a camera.
TEST(CameraRigSetUpTest, ARigWithoutItsCameraSaysSoOnceAndStartsWhenTheCameraArrives) {
  Engine engine;
  GameObject* rigObject = World::CreateGameObject("Rig");
  auto* rig = rigObject->AddComponent<CameraRig>();
  rig->horizontalFollowSmoothness = 0.0f;
  GameObject* target = World::CreateGameObject("Target");
  target->transform().SetPosition({4, 0});
  // Added before any camera exists; the rig must remember the target until it can start.
  rig->AddCameraTarget(target->transform());
  LogCapture log;
  engine.Frame(0.1);
  engine.Frame(0.1);
  // Two frames without a camera must give one message, so a missing camera doesn't flood the log.
  EXPECT_EQ(log.Count(LogLevel::Error, "no Camera"), 1);
  EXPECT_FLOAT_EQ(rigObject->transform().position().x, 0.0f);
  // The start size has to be read when the camera is found, so it is 7 here and not a value fixed
  // when the rig was made.
  rigObject->AddComponent<Camera>()->orthographicSize = 7.0f;
  engine.Frame(0.1);
  EXPECT_FLOAT_EQ(rigObject->transform().position().x, 4.0f);
  EXPECT_FLOAT_EQ(rig->startSize(), 7.0f);
}

}  // namespace
