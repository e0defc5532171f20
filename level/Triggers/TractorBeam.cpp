/*
 * Sizes a beam to its height, holds on to the character that enters and sets that character's
 * velocity each physics step along the wind. Entry turns gravity off; release turns it on again,
 * both when the character leaves and when the beam is disabled. targetCharacter links these steps:
 * while it is empty the physics step only updates the wind direction.
 */
#include "level/Triggers/TractorBeam.h"

#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "level/Props/Platforms/PlatformSizing.h"

ENGINE_REGISTER_COMPONENT_DERIVED(TractorBeam, WindArea);

namespace {
// Sprites keep their width and change only in height. A renderer that is neither a sprite nor a
// shape is left as it is.
void setHeight(engine::Renderer& renderer, float h) {
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&renderer)) {
    sprite->SetSize({sprite->size().x, h});
  } else if (auto* shape = dynamic_cast<engine::ShapeRenderer*>(&renderer)) {
    shape->size.y = h;
  }
}
}  // namespace

void TractorBeam::Fields(engine::FieldIO& io) {
  WindArea::Fields(io);
  io.Field("height", height);
  io.Field("startOff", startOff);
  io.Field("beamObject", beamObject);
  io.Field("overlaySprite", overlaySprite);
}

void TractorBeam::RegisterOperations(engine::OperationTable<TractorBeam>& ops) {
  ops.Add("ReverseWindDirection", &WindArea::ReverseWindDirection);
  ops.Add<bool>("SetWindHorizontal", &WindArea::SetWindHorizontal);
  ops.Add<bool>("SetWindVertical", &WindArea::SetWindVertical);
}

void TractorBeam::Awake() {
  WindArea::Awake();
  size();
  engine::GameObject* beam = beamObject.get();
  engine::BoxCollider2D* box = beam ? beam->GetComponent<engine::BoxCollider2D>() : nullptr;
  if (!box) {
    engine::Log::Error("Could not get beam bounding box!", this);
    return;
  }
  beamBox = box;
  ready_ = true;
  // Done last, so a beam that starts off already has its size and its box when something enables
  // it later.
  if (startOff) SetEnabled(false);
}

void TractorBeam::size() {
  engine::GameObject* beam = beamObject.get();
  if (!beam) return;
  engine::Renderer* art = beam->GetComponent<engine::Renderer>();
  if (art) setHeight(*art, height);
  if (auto* box = beam->GetComponent<engine::BoxCollider2D>()) {
    box->size.y = height;
    // Hangs the box below the object's origin: a height of 6 gives an offset of -3, so the box
    // reaches from 0 down to -6.
    box->offset = {0.0f, -height / 2.0f};
    box->Refresh();
  }
  if (engine::Renderer* overlay = overlaySprite.get(); overlay && art) {
    // The overlay takes its width from the beam's own art, so without that art it is not sized at
    // all.
    PlatformSizing::SetWidth(*overlay, PlatformSizing::Width(*art));
    setHeight(*overlay, height);
  }
}

void TractorBeam::setupParticles() {
  engine::ParticleSystem* p = particles.get();
  if (!p) return;
  const float speed = targetSpeed * 0.8f;
  p->startSpeed = engine::FloatRange{speed};
  // Particles start at the end the wind blows from: the bottom, at -height, for an upward wind,
  // and the top for a downward one.
  p->transform().SetLocalPosition({0.0f, windDirection.y >= 0.0f ? -height : 0.0f, 0.0f});
  // A still beam (no speed) keeps the particles' own timing.
  if (speed > 0.0f) {
    // Lets a particle die just as it has crossed the beam: with a target speed of 5 and a height
    // of 6 it moves at 4 and lives 1.5 seconds.
    p->duration = height / speed;
    p->startLifetime = engine::FloatRange{height / speed};
  }
}

void TractorBeam::OnTriggerEnter2D(engine::Collider2D& other) {
  auto* character = other.gameObject().GetComponent<Character>();
  if (!character) return;
  targetCharacter = character;
  character->SetGravityEnabled(false);
}

void TractorBeam::OnTriggerExit2D(engine::Collider2D& other) {
  Character* current = targetCharacter.get();
  // Another object leaving the beam must not free the character being carried.
  if (current && &current->gameObject() == &other.gameObject()) release();
}

void TractorBeam::release() {
  if (Character* current = targetCharacter.get()) current->SetGravityEnabled(true);
  // Emptying the reference makes a second release harmless, such as an exit reported after the
  // beam was disabled.
  targetCharacter = nullptr;
}

void TractorBeam::FixedUpdate() {
  const engine::Vector2 wind = WorldWind();
  // A zero wind has no direction to normalize. The beam then adds no motion of its own.
  const engine::Vector2 b = wind.sqrMagnitude() > 0.0f ? wind.normalized() : engine::Vector2{};
  setDirection(b);
  Character* character = targetCharacter.get();
  engine::BoxCollider2D* box = beamBox.get();
  if (!character || !box) return;
  Health* health = character->health.get();
  // A dead character is no longer driven, though gravity stays off until release.
  if (!health || !health->isAlive()) return;
  engine::Vector2 g = character->inputData.moveAxis;
  if (g.sqrMagnitude() < 1e-10f) {
    // Without input the character is drawn back to the beam's axis.
    const engine::Vector2 c = character->GetCenter();
    const engine::Vector2 r = box->ClosestPoint(c);
    const engine::Vector3 p3 = transform().position();
    const engine::Vector2 p{p3.x, p3.y};
    // Projects r onto the line through p along b, so g points straight across to the axis. With b
    // (0, 1), p (2, 0) and r (3, -4) the dot product is -4, n is (2, -4) and g is (-1, 0). The
    // pull weakens as the distance shrinks.
    const engine::Vector2 n = p + b * engine::Vector2::Dot(r - p, b);
    g = n - r;
  }
  // The sum is not normalized, so steering changes the speed too: with b (0, 1), a full push
  // upward doubles it and a full push downward gives (0, 0), holding the character still.
  const engine::Vector2 v = (b + g) * targetSpeed;
  character->SetVelocity(v.x, v.y);
  // A character standing on the ground has to be taken off it before an upward velocity can lift
  // them.
  if (v.y > 0.0f) {
    if (auto* actor = character->GetComponent<engine::CharacterActor>()) actor->ForceNotGrounded();
  }
}

void TractorBeam::OnEnable() {
  // The beam is an object of its own, so it has to be switched along with this component.
  if (engine::GameObject* beam = beamObject.get()) beam->SetActive(true);
  WindArea::OnEnable();
}

void TractorBeam::OnDisable() {
  // Switched off with someone inside: they get their gravity back at once.
  release();
  if (engine::GameObject* beam = beamObject.get()) beam->SetActive(false);
  WindArea::OnDisable();
}
