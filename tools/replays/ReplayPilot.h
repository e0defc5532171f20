#pragma once
// The autopilot that records the input replays under tests/fixtures/replays. It drives the real
// game headless through the test harness with a virtual pad, reading the hero's position to
// decide what to press, while the input system records every physics step.
//
// Regenerate both records with one command from the source tree:
//   tools/replays/make_replays.sh [build-dir]
//
// Frames are one physics step long, so every frame reads exactly one recorded step: the UI and
// the game manager read their presses per frame, and a frame with no step would read a press twice.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/BuildSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "flow/Cinematic/Cinematic.h"
#include "flow/Hub/WorldManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "hero/GrappleHook.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"

namespace replays {

constexpr const char* k_Hub = "scenes/Hub.json";
constexpr const char* k_Results = "scenes/Level Complete.json";
constexpr const char* k_W1L1 = "scenes/01.01 Assembly Line.json";
constexpr const char* k_W1L2 = "scenes/01.02 Conveyor Chaos.json";
constexpr double k_FrameSeconds = 0.02;
// The title's press-to-start reads the controllers' own buttons, which a record does not hold:
// the road's replay presses a real button at this step, as the recording did.
constexpr long long k_RoadPressStartStep = 500;
// The second slot: the save document "savegamerelease1.json".
constexpr int k_RoadSlot = 1;
// The hub door run takes the first slot, "savegamerelease0.json".
constexpr int k_HubDoorSlot = 0;
// World 1's second door in the hub: where the hero stands to hook its entry anchor, and the
// anchor's handle.
constexpr float k_SecondDoorStandX = 20.5f;
constexpr float k_SecondDoorX = 22.0f;
constexpr float k_SecondDoorHandleY = 5.1f;

inline std::string FixtureFile(const std::string& name) {
  return std::string(VELMORA_FIXTURES_DIR) + "/replays/" + name;
}

// The desktop build: there the pad keeps the controller kind, so the hook is its button, pressed
// and held. On the phone build every controller plays by the touch rules, whose hold comes from a
// finger on the on-screen stick, which a record of actions does not hold.
inline testsupport::GameHarness::Options HarnessOptions() {
  testsupport::GameHarness::Options options;
  options.mobile = false;
  options.frameSeconds = k_FrameSeconds;
  return options;
}

// With PILOT_TRACE set, the scene and the hero's place every 50 frames and at every scene
// change: for finding where a new recording leaves the old one's road.
inline void TraceFrame(testsupport::GameHarness& game, long long frame) {
  if (!std::getenv("PILOT_TRACE")) return;
  const Hero* h = game.game() ? game.game()->hero.get() : nullptr;
  const engine::Vector3 p = h ? h->transform().position() : engine::Vector3{};
  static std::string last;
  const std::string scene = game.ActiveScene().path;
  if (scene != last || frame % 50 == 0)
    std::printf("T %lld %s %.3f %.3f maps=%d\n", frame, scene.c_str(), p.x, p.y,
                game.MapsEnabled(InputConsts::Category::Default));
  last = scene;
}

class Pilot {
 public:
  explicit Pilot(testsupport::GameHarness& game) : game_(game) {}

  Hero* hero() const { return game_.game() ? game_.game()->hero.get() : nullptr; }
  engine::Vector2 HeroAt() const {
    const Hero* h = hero();
    return h ? h->transform().position().xy() : engine::Vector2{};
  }

  // One frame with the pad as given (sticks -1..1).
  void Frame(float moveX = 0.0f, engine::Vector2 aim = {}, bool hook = false) {
    engine::Joystick& pad = game_.Pad();
    pad.SetAxis(engine::GamepadElement::LeftStickX, moveX);
    pad.SetAxis(engine::GamepadElement::RightStickX, aim.x);
    pad.SetAxis(engine::GamepadElement::RightStickY, aim.y);
    pad.SetButton(engine::GamepadElement::ButtonSouth, hook);
    step();
  }
  // Frames run since the pilot was made: with one step a frame, the record's step index.
  long long frames() const { return frames_; }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  bool IdleUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Tap(int element) {
    game_.Pad().SetButton(element, true);
    step();
    game_.Pad().SetButton(element, false);
    step();
  }

  // Runs to x and stands there.
  bool WalkTo(float x, int maxFrames = 1500) {
    for (int i = 0; i < maxFrames; ++i) {
      Hero* h = hero();
      if (!h) return false;
      const float dx = x - HeroAt().x;
      if (std::fabs(dx) < 0.35f) break;
      Frame(dx > 0.0f ? 1.0f : -1.0f);
    }
    return IdleUntil([this] { return hero() && std::fabs(hero()->velocity.x) < 0.05f && hero()->IsGrounded(); }, 120);
  }

  // Throws the hook at a point and waits for it to come back.
  bool HookAt(engine::Vector2 target) {
    Hero* h = hero();
    if (!h) return false;
    const engine::Vector2 aim = (target - h->GetStaticGrapplePoint()).normalized();
    Frame(0.0f, aim, true);
    for (int i = 0; i < 6; ++i) Frame(0.0f, aim);
    // An early return (a wall close by) leaves the hook's cool-down standing while it is idle;
    // the next throw starts a new throw state, which the cool-down does not hold back.
    const bool back = IdleUntil(
        [this] {
          const Hero* now = hero();
          const GrappleHook* hook = now ? now->grappleHook.get() : nullptr;
          return hook && !hook->isActive();
        },
        120);
    Idle(5);
    return back;
  }

  // Hooks an anchor, is pulled onto it and held there, then lets go along launch.
  bool SwingFrom(engine::Vector2 anchor, engine::Vector2 launch) {
    Hero* h = hero();
    if (!h) return false;
    const engine::Vector2 aim = (anchor - h->GetStaticGrapplePoint()).normalized();
    bool held = false;
    for (int i = 0; i < 90 && !held; ++i) {
      Frame(0.0f, aim, true);
      const Hero* now = hero();
      held = now && now->currentAnchor && (now->GetStaticGrapplePoint() - anchor).magnitude() < 0.05f;
    }
    if (!held) return false;
    Frame(0.0f, launch, true);
    Frame(0.0f, launch, true);
    Frame(0.0f, launch, false);
    return true;
  }
  // In the air: steers towards x until grounded.
  bool LandAt(float x, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      const Hero* h = hero();
      if (!h) return false;
      if (h->IsGrounded() && i > 2) return true;
      const float dx = x - HeroAt().x;
      Frame(std::fabs(dx) < 0.3f ? 0.0f : (dx > 0.0f ? 1.0f : -1.0f));
    }
    return false;
  }
  // In the air after a launch: flies on until the anchor is within reach.
  bool FlyUntilNear(engine::Vector2 anchor, float reach, int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      const Hero* h = hero();
      if (!h) return false;
      if ((anchor - h->GetStaticGrapplePoint()).magnitude() < reach) return true;
      Frame(1.0f);
    }
    return false;
  }

 private:
  void step() {
    game_.Frame();
    ++frames_;
    TraceFrame(game_, frames_);
  }

  testsupport::GameHarness& game_;
  long long frames_ = 0;
};

// The W1L1 record's start, the same for the recording and the replay: a new game in the first
// slot, a fresh run, the level loaded as a hub door does and settled.
inline bool EnterW1L1(testsupport::GameHarness& game) {
  // The pad is there from the first frame in both runs: its connection changes the UI's
  // controller kind.
  game.Pad();
  if (!game.RunUntil([&] { return game.game() && game.game()->hero; }, 1200)) return false;
  GameManager& gm = *game.game();
  gm.SaveManager.NewGame(0);
  gm.ClearCheckpointData(engine::BuildSettings::BuildIndexByPath(k_W1L1));
  return game.LoadAndSettle(k_W1L1);
}

// Until the level held before has gone and the reloaded one takes input again.
inline bool IdleUntilReloaded(Pilot& pilot, GameManager& gm, testsupport::GameHarness& game) {
  const engine::Ref<LevelManager> before = gm.LevelManager;
  return pilot.IdleUntil(
      [&] { return !before && gm.LevelManager && game.MapsEnabled(InputConsts::Category::Default); }, 600);
}

// World 1 level 1 from its start to the exit: all eight bots freed on the way (three of them up
// on shelves that an anchor reaches), the dip, the spike pit and the gap crossed on their anchors,
// the exit opened by hooking its switch. Returns the step that failed, or an empty string.
inline std::string PlayW1L1(Pilot& pilot, GameManager& gm) {
  using V = engine::Vector2;
  const V right{1.0f, 0.0f};
  const V upRight{1.0f, 1.0f};
  if (!pilot.WalkTo(-0.5f) || !pilot.SwingFrom({-3.0f, 5.0f}, V{-1.0f, 1.0f})) return "the back shelf's anchor";
  if (!pilot.LandAt(-6.5f) || pilot.HeroAt().y < 6.5f) return "landing on the back shelf";
  if (!pilot.HookAt({-8.0f, 8.3f})) return "bot 2";
  if (!pilot.WalkTo(4.5f) || !pilot.HookAt({8.0f, 3.0f})) return "bot 0";
  if (!pilot.WalkTo(12.0f) || !pilot.SwingFrom({16.0f, 5.0f}, right)) return "the dip's anchor";
  if (!pilot.LandAt(25.5f)) return "landing after the dip";
  if (!pilot.WalkTo(24.5f) || !pilot.HookAt({28.0f, 3.5f})) return "bot 1";
  if (!pilot.WalkTo(36.0f) || gm.CHECKPOINT_INDEX != 1) return "the first tube";
  if (!pilot.WalkTo(39.3f) || !pilot.SwingFrom({44.0f, 6.0f}, right)) return "the pit anchor";
  if (!pilot.LandAt(52.0f)) return "landing after the pit";
  if (!pilot.WalkTo(50.5f) || !pilot.HookAt({54.0f, 3.0f})) return "bot 3";
  if (!pilot.WalkTo(57.0f) || !pilot.SwingFrom({60.0f, 5.0f}, upRight)) return "the middle shelf's anchor";
  if (!pilot.LandAt(65.0f) || pilot.HeroAt().y < 6.5f) return "landing on the middle shelf";
  if (!pilot.HookAt({67.0f, 8.3f})) return "bot 4";
  if (!pilot.WalkTo(86.0f) || gm.CHECKPOINT_INDEX != 2) return "the second tube";
  if (!pilot.WalkTo(99.3f) || !pilot.SwingFrom({104.0f, 6.0f}, right)) return "the first gap anchor";
  if (!pilot.FlyUntilNear({115.0f, 6.0f}, 5.0f) || !pilot.SwingFrom({115.0f, 6.0f}, right))
    return "the second gap anchor";
  if (!pilot.LandAt(128.0f)) return "landing after the gap";
  if (!pilot.WalkTo(126.5f) || !pilot.HookAt({130.0f, 3.0f})) return "bot 5";
  if (!pilot.WalkTo(135.0f) || !pilot.SwingFrom({138.0f, 5.0f}, upRight)) return "the far shelf's anchor";
  if (!pilot.LandAt(143.0f) || pilot.HeroAt().y < 6.5f) return "landing on the far shelf";
  if (!pilot.HookAt({145.0f, 8.3f})) return "bot 6";
  if (!pilot.WalkTo(156.5f) || !pilot.HookAt({160.0f, 3.0f})) return "bot 7";
  if (!pilot.WalkTo(173.0f) || gm.CHECKPOINT_INDEX != 3) return "the third tube";
  // The switch is an anchor too: its pull throws the hero up, and the exit opens meanwhile.
  if (!pilot.WalkTo(180.5f) || !pilot.HookAt({184.0f, 7.5f}) || !pilot.LandAt(182.0f)) return "the exit switch";
  const int exitIndex = gm.LevelManager ? static_cast<int>(gm.LevelManager->Checkpoints.size()) - 1 : -1;
  if (!pilot.WalkTo(184.0f) && gm.CHECKPOINT_INDEX != exitIndex) return "the exit";
  if (!pilot.IdleUntil([&] { return gm.CHECKPOINT_INDEX == exitIndex; }, 200)) return "the exit";
  return {};
}

// From the boot to the start of world 1 level 1 in a new game: the title's press at the record's
// press step, down the slot list `slotDowns` times, the slot, its start button; then the level
// is up with play input on. Empty when it went so, else what did not come.
inline std::string StartNewGame(Pilot& pilot, testsupport::GameHarness& game, int slotDowns, int slot) {
  const long long pressAt = k_RoadPressStartStep;
  const auto titleUp = [&] {
    const GameManager* gm = game.game();
    return gm && !gm->startScreenScene.scenePath.empty() && game.SettledIn(gm->startScreenScene.scenePath);
  };
  // Well before the press, so that a slower boot in the replay still has the title up by then.
  if (!pilot.IdleUntil(titleUp, static_cast<int>(pressAt) - 200)) return "the title";
  pilot.Idle(static_cast<int>(pressAt - pilot.frames()));
  pilot.Tap(engine::GamepadElement::Start);
  pilot.Idle(100);
  for (int i = 0; i < slotDowns; ++i) {
    pilot.Tap(engine::GamepadElement::DPadDown);
    pilot.Idle(25);
  }
  pilot.Tap(engine::GamepadElement::ButtonSouth);
  pilot.Idle(60);
  pilot.Tap(engine::GamepadElement::ButtonSouth);
  GameManager* gm = game.game();
  if (!gm) return "the game manager";
  // The intro comes first: its skip (A, the submit action on the desktop paths) is held until the
  // level is asked for.
  if (!pilot.IdleUntil(
          [&] { return gm->GameState == GameState::InCinematic && game.MapsEnabled(InputConsts::Category::UI); }, 600))
    return "the intro";
  engine::Ref<Cinematic> intro(engine::World::FindObjectOfType<Cinematic>());
  for (int i = 0; i < 300 && intro && !intro->isStopping(); ++i) pilot.Frame(0.0f, {}, true);
  if (!intro || !intro->isStopping()) return "the intro's skip";
  if (!pilot.IdleUntil(
          [&] { return gm->GameState == GameState::InLevel && game.MapsEnabled(InputConsts::Category::Default); },
          600))
    return "the new game";
  if (gm->SaveManager.CurrentSaveSlot != slot) return "the slot";
  return {};
}

// The road from the boot: the title, a new game in the second slot, a quick reset in world 1
// level 1, the level to its exit, the results and on to the hub. The record starts with the
// pilot, before the first frame.
inline std::string PlayRoad(Pilot& pilot, testsupport::GameHarness& game) {
  if (std::string failed = StartNewGame(pilot, game, 1, k_RoadSlot); !failed.empty()) return failed;
  GameManager* gm = game.game();
  pilot.Idle(50);
  pilot.Tap(engine::GamepadElement::Back);
  if (!IdleUntilReloaded(pilot, *gm, game)) return "the quick reset";
  pilot.Idle(50);
  std::string failed = PlayW1L1(pilot, *gm);
  if (!failed.empty()) return failed;
  if (!pilot.IdleUntil([&] { return game.SettledIn(k_Results); }, 600)) return "the results";
  pilot.Idle(100);
  pilot.Tap(engine::GamepadElement::ButtonSouth);
  if (!pilot.IdleUntil([&] { return game.SettledIn(k_Hub); }, 600)) return "the hub";
  pilot.Idle(100);
  return {};
}

// From the boot to a level entered through a hub door: the title, a new game in the first slot,
// world 1 level 1 to its exit, the results, the hub with the unlock of the second door, and that
// door into world 1 level 2. The record starts with the pilot, before the first frame.
inline std::string PlayHubDoor(Pilot& pilot, testsupport::GameHarness& game) {
  if (std::string failed = StartNewGame(pilot, game, 0, k_HubDoorSlot); !failed.empty()) return failed;
  GameManager* gm = game.game();
  pilot.Idle(50);
  std::string failed = PlayW1L1(pilot, *gm);
  if (!failed.empty()) return failed;
  // The results: submit until the hub loads.
  if (!pilot.IdleUntil([&] { return game.InScene(k_Results); }, 600)) return "the results";
  for (int i = 0; i < 40 && !game.InScene(k_Hub); ++i) {
    pilot.Idle(20);
    pilot.Tap(engine::GamepadElement::ButtonSouth);
  }
  if (!pilot.IdleUntil([&] { return game.SettledIn(k_Hub); }, 600)) return "the hub";
  // The second door's unlock plays first, with the hero's input off.
  if (!pilot.IdleUntil(
          [&] {
            const WorldManager* world = engine::World::FindObjectOfType<WorldManager>();
            return world && !world->isPlayingUnlocks();
          },
          1000))
    return "the hub's unlock sequence";
  pilot.Idle(25);
  if (!pilot.WalkTo(k_SecondDoorStandX)) return "the walk to the second door";
  pilot.HookAt({k_SecondDoorX, k_SecondDoorHandleY});
  if (!pilot.IdleUntil([&] { return game.SettledIn(k_W1L2); }, 600)) return "the second door's level";
  pilot.Idle(50);
  return {};
}

}  // namespace replays
