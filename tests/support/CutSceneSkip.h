#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "flow/Cinematic/Cinematic.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "tests/support/GameHarness.h"
#include "ui/Widgets/HoldButton.h"

namespace testsupport {

// Waits for a cut-scene to take input, then holds the harness pad's button that its skip prompt
// watches (Start for the unpause action, A for submit) until the next scene is asked for. False
// when no cut-scene with a prompt came, or the skip never completed.
inline bool SkipCutScene(GameHarness& game, int maxFrames = 900) {
  const bool ready = game.RunUntil(
      [&game] {
        return game.game() && game.game()->GameState == GameState::InCinematic &&
               game.MapsEnabled(InputConsts::Category::UI);
      },
      maxFrames);
  engine::Ref<Cinematic> cinematic(ready ? engine::World::FindObjectOfType<Cinematic>() : nullptr);
  HoldButton* prompt = cinematic ? cinematic->holdButton.get() : nullptr;
  if (!prompt) return false;
  const int element = prompt->watchedAction() == InputConsts::Action::UIUnpause ? engine::GamepadElement::Start
                                                                                : engine::GamepadElement::ButtonSouth;
  game.HoldPad(element, true);
  const bool skipped = game.RunUntil([&cinematic] { return !cinematic || cinematic->isStopping(); }, maxFrames);
  game.HoldPad(element, false);
  game.Frame();
  return skipped;
}

}  // namespace testsupport
