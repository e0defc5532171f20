/*
 * Adds a lock and a matching look to an anchor switch, so that a floor can be called only once it
 * is open. SetLocked is the central step: it stores the flag, shows or hides the label, enables or
 * disables the switch and tints both sprites. Awake starts every button locked, and the unlock
 * sequence opens it through PlayCinematicAnimation. The elevator also disables unlocked buttons,
 * so being disabled does not imply being locked.
 */
#include "flow/Hub/HubElevatorButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/text/Text.h"

ENGINE_REGISTER_COMPONENT_DERIVED(HubElevatorButton, AnchorSwitch);

namespace {
constexpr float k_HoldSeconds = 1.5f;
}

// These members come from AnchorSwitch; set in the constructor body, they replace whatever the
// base constructor gave them.
HubElevatorButton::HubElevatorButton() {
  sendResetEvents = true;
  isPermanent = true;
  resetTime = 0.5f;
}

void HubElevatorButton::Fields(engine::FieldIO& io) {
  AnchorSwitch::Fields(io);
  io.Field("screenText", screenText);
  io.Field("worldUnlockSound", worldUnlockSound);
  io.Field("offColor", offColor);
}

void HubElevatorButton::Awake() {
  AnchorSwitch::Awake();
  topSprite = GetComponent<engine::ShapeRenderer>();
  if (engine::GameObject* piece = bottomPiece.get()) bottomSprite = piece->GetComponent<engine::ShapeRenderer>();
  unlockParticles = GetComponentInChildren<engine::ParticleSystem>(true);
  // Comes after the sprite lookups, because the grey tint can only reach sprites already found.
  SetLocked(true);
}

void HubElevatorButton::OnEnable() { tint(engine::Color::white()); }

void HubElevatorButton::OnDisable() {
  AnchorSwitch::OnDisable();
  tint(offColor);
}

void HubElevatorButton::tint(engine::Color color) {
  if (engine::ShapeRenderer* top = topSprite.get()) top->color = color;
  if (engine::ShapeRenderer* bottom = bottomSprite.get()) bottom->color = color;
}

void HubElevatorButton::SetLocked(bool isLocked) {
  // HubElevator reads this flag after a jump to decide which buttons it may enable again.
  locked = isLocked;
  if (engine::Text* label = screenText.get()) label->gameObject().SetActive(!isLocked);
  SetEnabled(!isLocked);
  // A component already in the state asked for gets no callback: the tint follows anyway.
  tint(isLocked ? offColor : engine::Color::white());
}

void HubElevatorButton::PlayCinematicAnimation() {
  // Unlocks first, so the particles and the sound play on a button that is already lit and usable.
  SetLocked(false);
  if (engine::ParticleSystem* particles = unlockParticles.get()) particles->Play();
  if (!worldUnlockSound.empty()) engine::Audio::PlayOneShotAttached(worldUnlockSound, gameObject());
}

engine::Transform& HubElevatorButton::GetCinematicTarget() { return transform(); }

float HubElevatorButton::GetHoldDuration() { return k_HoldSeconds; }
