#pragma once

#include <string>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "flow/Managers/GameManager.h"
#include "level/BossBot.h"
#include "level/BossBotCog.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace replaytest {

constexpr const char* k_BossArena = "scenes/01.06 The Foreman.json";

// The boss record's start, the same for the recording and the replay: a new game in the first
// slot, a fresh run, the arena loaded as a hub door does and settled.
inline bool EnterBossArena(testsupport::GameHarness& game) {
  game.Pad();
  if (!game.RunUntil([&] { return game.game() && game.game()->hero; }, 1200)) return false;
  GameManager& gm = *game.game();
  gm.SaveManager.NewGame(0);
  gm.ClearCheckpointData(engine::BuildSettings::BuildIndexByPath(k_BossArena));
  return game.LoadAndSettle(k_BossArena);
}

inline BossBot* FindBoss() {
  engine::GameObject* object = engine::GameObject::Find("The Foreman");
  return object ? object->GetComponent<BossBot>() : nullptr;
}

// Where the hero waits for the crash and hooks the stunned boss's cog.
constexpr float k_CogStandX = 83.5f;

// The walk to the arena freeing the eight bots, then the three pulls: each time the hero waits
// under the crash wall for the cog to open, hooks it and is flung off. Returns the step that
// failed, or an empty string.
inline std::string PlayBossArena(replays::Pilot& pilot, GameManager& gm) {
  const float botX[] = {6.0f, 17.0f, 27.0f, 37.0f, 47.0f, 57.0f, 66.0f};
  for (int i = 0; i < 7; ++i) {
    if (!pilot.WalkTo(botX[i] - 3.5f) || !pilot.HookAt({botX[i], 3.0f})) return "bot " + std::to_string(i);
  }
  if (gm.CHECKPOINT_INDEX != 6) return "the six tubes";
  if (!pilot.WalkTo(98.5f) || !pilot.HookAt({102.0f, 3.0f})) return "bot 7";
  for (int pull = 1; pull <= 3; ++pull) {
    const std::string step = "pull " + std::to_string(pull);
    if (!pilot.WalkTo(k_CogStandX, 3000)) return step + ": the walk to the wall";
    BossBot* boss = FindBoss();
    if (!boss) return step + ": no boss";
    if (!pilot.IdleUntil([&] { return boss->bossCog && boss->bossCog->isVulnerable; }, 3000))
      return step + ": the cog never opened";
    // The crash's shake and the settle onto the stun point take 2 s.
    pilot.Idle(110);
    bool hooked = false;
    for (int i = 0; i < 90 && !hooked; ++i) {
      const engine::Vector3 cog = boss->bossCog->transform().position();
      const engine::Vector2 aim = (engine::Vector2{cog.x, cog.y} - pilot.hero()->GetStaticGrapplePoint()).normalized();
      pilot.Frame(0.0f, aim, i < 30);
      hooked = boss->numGrapples == pull;
      if (i == 30) pilot.Idle(15);
    }
    if (!hooked) return step + ": the hook missed the cog";
    if (pull == 3) break;
    if (!pilot.IdleUntil([&] { return !boss->hero->tempDisableActive() && pilot.hero()->IsGrounded(); }, 900))
      return step + ": the hero never came back";
  }
  return {};
}

}  // namespace replaytest
