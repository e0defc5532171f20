/*
 * Turns a pull on an anchor into an on/off signal. UpdateWhip notices the hook and calls
 * activate(), which slides the handle down and sends the signal when it arrives. DetachWhip starts
 * a countdown that Update finishes by calling deactivate(), unless the switch is permanent.
 * isTriggered keeps one pull from firing twice.
 */
#include "level/Props/Switches/AnchorSwitch.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT_DERIVED(AnchorSwitch, Anchor);

void AnchorSwitch::Fields(engine::FieldIO& io) {
  Anchor::Fields(io);
  io.Field("switchTriggered", switchTriggered);
  io.Field("startEnabled", startEnabled);
  io.Field("sendResetEvents", sendResetEvents);
  io.Field("reverse", reverse);
  io.Field("isPermanent", isPermanent);
  io.Field("resetTime", resetTime);
  io.Field("bottomPiece", bottomPiece);
  io.Field("activateSound", activateSound);
}

void AnchorSwitch::RegisterOperations(engine::OperationTable<AnchorSwitch>& ops) {
  ops.Add("Reset", &AnchorSwitch::Reset);
}

void AnchorSwitch::Awake() {
  Anchor::Awake();
  if (!startEnabled) return;
  // Set without sending a signal: receivers hear nothing of this start state, and a pull does
  // nothing until the switch has been reset.
  isTriggered = true;
  if (engine::GameObject* handle = bottomPiece.get()) {
    engine::Vector3 local = handle->transform().localPosition();
    local.y = activePos;
    handle->transform().SetLocalPosition(local);
  }
}

engine::Vector3 AnchorSwitch::GetAttachPoint() {
  if (engine::GameObject* handle = bottomPiece.get()) return handle->transform().position();
  return Anchor::GetAttachPoint();
}

void AnchorSwitch::UpdateWhip(Hero& hero) {
  Anchor::UpdateWhip(hero);
  // Fires in the first pull step while still hooked, not when the hero arrives.
  if (!isActiveAndEnabled() || isTriggered || !whipAttached()) return;
  if (!activateSound.empty()) engine::Audio::PlayOneShotAttached(activateSound, Component::gameObject());
  activate();
}

void AnchorSwitch::DetachWhip(Hero& hero) {
  Anchor::DetachWhip(hero);
  if (isPermanent) return;
  // A release starts the wait afresh, and Update does not count it down while the hook is
  // attached.
  resetPending = true;
  resetTimer = resetTime;
}

void AnchorSwitch::Update() {
  // Upright on moving or turning parents.
  Component::transform().SetRotation(0.0f);
  if (!resetPending || whipAttached()) return;
  if (resetTimer > 0.0f) resetTimer -= engine::Time::deltaTime();
  if (resetTimer <= 0.0f && isTriggered) deactivate();
}

void AnchorSwitch::OnDestroy() {
  if (engine::GameObject* handle = bottomPiece.get()) engine::Tweens::Kill(handle->transform());
}

void AnchorSwitch::Reset(bool deactivateRequested) {
  // Checks neither resetTime nor isPermanent, so a permanent switch can be reset this way too.
  if (deactivateRequested && isTriggered) deactivate();
}

void AnchorSwitch::activate() {
  isTriggered = true;
  // With reverse off a pull sends true and a reset false; with reverse on, a pull sends false and
  // a reset true.
  moveHandle(activePos, !reverse, true);
}

void AnchorSwitch::deactivate() {
  isTriggered = false;
  resetPending = false;
  moveHandle(defaultPos, reverse, false);
  // Unlike a pull, a reset signals at once, while the handle is still sliding back.
  if (sendResetEvents) switchTriggered.Invoke(reverse);
}

void AnchorSwitch::moveHandle(float localY, bool value, bool sendAtEnd) {
  engine::GameObject* handle = bottomPiece.get();
  if (!handle) {
    if (sendAtEnd) switchTriggered.Invoke(value);
    return;
  }
  // A reset can come within the 0.3 s slide; without this, two tweens would drive the same local
  // y.
  engine::Tweens::Kill(handle->transform());
  engine::TweenHandle tween = engine::Tweens::LocalMoveY(handle->transform(), localY, activateDuration);
  tween.SetEase(engine::Ease::InOutSine).SetOwner(Component::gameObject());
  if (!sendAtEnd) return;
  engine::Ref<AnchorSwitch> self(this);
  tween.OnComplete([self, value] {
    if (AnchorSwitch* s = self.get()) s->switchTriggered.Invoke(value);
  });
}
