/*
 * Fits a belt's parts to its length, sets its strips scrolling and pushes the character on it. The
 * surface effector's speed is the one source for direction, scrolling and push; its sign decides
 * the mirroring. The trigger callbacks keep targetCharacter up to date, and FixedUpdate() adds
 * velocity to that character while it is alive.
 */
#include "level/Props/Platforms/Conveyor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "level/Props/Platforms/PlatformSizing.h"

ENGINE_REGISTER_COMPONENT(Conveyor);

namespace {
void mirror(engine::Renderer* strip, bool mirrored) {
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(strip)) sprite->flipX = mirrored;
  if (strip) {
    engine::Vector3 s = strip->transform().localScale();
    // Working from the magnitude makes repeated calls harmless: a mirrored shape of scale 3 goes
    // to -3 and stays there.
    const float x = s.x < 0.0f ? -s.x : s.x;
    // Shapes mirror through their scale; sprites through their flip.
    if (!dynamic_cast<engine::SpriteRenderer*>(strip)) s.x = mirrored ? -x : x;
    strip->transform().SetLocalScale(s);
  }
}

void placeRoller(engine::Renderer* roller, float x) {
  if (!roller) return;
  const engine::Vector3 p = roller->transform().localPosition();
  roller->transform().SetLocalPosition({x, p.y, 0.0f});
}
}  // namespace

void Conveyor::Fields(engine::FieldIO& io) {
  io.Field("length", length);
  io.Field("topSprite", topSprite);
  io.Field("bottomSprite", bottomSprite);
  io.Field("leftSprite", leftSprite);
  io.Field("rightSprite", rightSprite);
  io.Field("triggerCollider", triggerCollider);
  io.Field("collisionCollider", collisionCollider);
}

float Conveyor::Speed() const {
  const engine::SurfaceEffector2D* e = effector.get();
  // Without an effector the belt counts as standing still and is not mirrored.
  return e ? e->speed : 0.0f;
}

bool Conveyor::Mirrored() const { return Speed() < 0.0f; }

void Conveyor::Awake() {
  if (length < k_MinLength) length = k_MinLength;
  // A belt authored without its solid collider named uses its own.
  if (!collisionCollider) {
    if (auto* own = GetComponent<engine::BoxCollider2D>()) collisionCollider = own;
  }
  // This also looks up the effector, so it must run before Speed() is read below.
  size();
  // The strips scroll a quarter of the belt's speed: the top one against its own x, the bottom
  // one along it, so they run round the rollers.
  const float s = Speed() * 0.25f;
  // Mirroring already reverses the picture, so the scroll values keep their signs: speeds of 8 and
  // -8 both give the top strip -2 and the bottom one 2.
  const bool mirrored = Mirrored();
  if (engine::Renderer* top = topSprite.get()) top->material().SetVector("_ScrollSpeed", {mirrored ? s : -s, 0.0f});
  if (engine::Renderer* bottom = bottomSprite.get()) {
    bottom->material().SetVector("_ScrollSpeed", {mirrored ? -s : s, 0.0f});
  }
}

void Conveyor::size() {
  if (engine::Renderer* top = topSprite.get()) PlatformSizing::SetWidth(*top, length);
  if (engine::Renderer* bottom = bottomSprite.get()) PlatformSizing::SetWidth(*bottom, length);
  // The rollers sit at the belt's two ends, at -10 and 10 for a length of 20.
  placeRoller(leftSprite.get(), -length / 2.0f);
  placeRoller(rightSprite.get(), length / 2.0f);
  if (engine::BoxCollider2D* trigger = triggerCollider.get()) PlatformSizing::SetWidth(*trigger, length - 0.1f);
  if (engine::BoxCollider2D* solid = collisionCollider.get()) PlatformSizing::SetWidth(*solid, length);
  if (auto* found = GetComponent<engine::SurfaceEffector2D>()) effector = found;
  mirror(topSprite.get(), Mirrored());
  mirror(bottomSprite.get(), Mirrored());
}

void Conveyor::OnTriggerEnter2D(engine::Collider2D& other) {
  if (auto* character = other.gameObject().GetComponent<Character>()) targetCharacter = character;
}

void Conveyor::OnTriggerExit2D(engine::Collider2D& other) {
  Character* current = targetCharacter.get();
  // Only the remembered character's own exit clears the target; another one leaving changes
  // nothing.
  if (current && &current->gameObject() == &other.gameObject()) targetCharacter = nullptr;
}

void Conveyor::FixedUpdate() {
  Character* character = targetCharacter.get();
  if (!character) return;
  Health* health = character->health.get();
  if (!health || !health->isAlive()) return;
  // A speed of 4 with a delta time of 0.02 adds 4 * 10.5 * 0.02 = 0.84 per step.
  character->AddVelocityX(Speed() * characterSpeedFactor * engine::Time::deltaTime());
}
