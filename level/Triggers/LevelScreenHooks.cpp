/*
 * Forwards screen requests to the functions held in one shared set of hooks. The hook is read at
 * the time of the call, so installing or clearing one takes effect from the next request.
 */
#include "level/Triggers/LevelScreenHooks.h"

#include "engine/tween/Tweens.h"

LevelScreenHooks& LevelScreenHooks::Installed() {
  // Built on first use, so it exists however early a caller asks for it.
  static LevelScreenHooks hooks;
  return hooks;
}

namespace {

engine::Sequence standIn(float seconds, bool unscaled) {
  engine::Sequence wait = engine::Tweens::NewSequence();
  wait.AppendInterval(seconds);
  // The wait must run on the clock the caller asked for: on game time it would never end while the
  // game is paused at time scale zero.
  if (unscaled) wait.SetUpdate(engine::UpdateMode::Unscaled);
  return wait;
}

}  // namespace

engine::Sequence LevelScreenHooks::TransitionExit(float seconds, bool unscaled) {
  const auto& hook = Installed().transitionExit;
  return hook ? hook(seconds, unscaled) : standIn(seconds, unscaled);
}

engine::Sequence LevelScreenHooks::TransitionEnter(float seconds, bool unscaled) {
  const auto& hook = Installed().transitionEnter;
  return hook ? hook(seconds, unscaled) : standIn(seconds, unscaled);
}

void LevelScreenHooks::ShowHUD(bool show) {
  if (const auto& hook = Installed().showHUD) hook(show);
}

void LevelScreenHooks::ShowLetterBox() {
  if (const auto& hook = Installed().showLetterBox) hook();
}

void LevelScreenHooks::HideLetterBox() {
  if (const auto& hook = Installed().hideLetterBox) hook();
}
