/*
 * Runs an electric hazard on a charge timer. Electrify or alwaysOn lights it, updateStep redraws
 * the bolt and counts the charge down, and attack hurts what it touches and hands the attack on to
 * neighbouring conductors. Start and Update only forward to startStep and updateStep, which
 * derived classes extend. turnOn and turnOff keep the visuals, the isEnabled state and the
 * listeners in step.
 */
#include "level/Props/Hazards/Conductor.h"

#include <cmath>

#include "engine/audio/AudioEventEmitter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "hero/Attacks/AttackData.h"

void Conductor::Fields(engine::FieldIO& io) {
  HurtToTouch::Fields(io);
  io.Field("maxOffset", maxOffset);
  io.Field("numGenerations", numGenerations);
  io.Field("alwaysOn", alwaysOn);
  io.Field("electrifyCooldown", electrifyCooldown);
  io.Field("electricFX", electricFX);
}

void Conductor::RegisterOperations(engine::OperationTable<Conductor>& ops) {
  ops.Add("SetAlwaysOn", &Conductor::SetAlwaysOn);
  ops.Add("ToggleAlwaysOn", &Conductor::ToggleAlwaysOn);
  ops.Add("StopElectrifying", &Conductor::StopElectrifying);
}

// Conductors draw their own bolt instead of a contact effect.
void Conductor::Start() { startStep(); }

void Conductor::Update() { updateStep(); }

void Conductor::startStep() {
  const engine::Vector3 position = transform().position();
  if (electricFX.valid()) {
    if (engine::GameObject* fx = engine::World::Instantiate(electricFX, position, 0.0f, &gameObject())) {
      boltEffect = fx;
      lineRenderer = fx->GetComponentInChildren<engine::LineRenderer>(true);
      sparksParticles = fx->GetComponentInChildren<engine::ParticleSystem>(true);
    }
  } else {
    engine::Log::Error("Conductor has no electricFX; it draws no bolt", this);
  }
  audioSource = GetComponent<engine::AudioEventEmitter>();
  electricCollider = GetComponent<engine::Collider2D>();
  // Starting with a full timer makes the first update with a visible line draw a bolt at once
  // instead of waiting out the interval.
  lightningRateTimer = rate;
  // The pause between hurts outlasts the stun by a quarter second: a stun of 0.5 gives 0.75.
  if (attackData) hurtSleep = attackData->getStunTime() + 0.25f;
  if (lineRenderer) lineRenderer->SetPositions({position});
}

void Conductor::updateStep() {
  // SetAlwaysOn and ToggleAlwaysOn change only the flag; a dark conductor lights here, on its next
  // update.
  if (alwaysOn && !isEnabled) turnOn();
  if (!isEnabled) return;
  const float dt = engine::Time::deltaTime();
  if (lineRenderer && lineRenderer->isVisible()) {
    lightningRateTimer += dt;
    if (lightningRateTimer >= rate) {
      DrawBolt();
      lightningRateTimer = 0.0f;
    }
  }
  // The charge does not run down while alwaysOn holds. Once that is cleared, whatever time was
  // left resumes; with none left, the conductor goes dark on the next update that advances time.
  if (!alwaysOn) {
    electrifyTimer -= dt;
    if (electrifyTimer < 0.0f) {
      electrifyTimer = 0.0f;
      turnOff();
    }
  }
}

void Conductor::attack(engine::Collider2D& other) {
  // A dark conductor neither hurts nor passes charge; otherwise two touching conductors would
  // light each other with no power at all.
  if (!attackData || !powered()) return;
  // The hurt may destroy the target, so it is watched through a reference and checked again before
  // its object is used.
  engine::Ref<engine::Collider2D> alive(&other);
  HurtToTouch::attack(other);
  if (!alive) return;
  Conductor* neighbour = alive->gameObject().GetComponent<Conductor>();
  // Charge is not handed back to the conductor it came from; otherwise a touching pair would keep
  // renewing each other's timers and never go dark.
  if (neighbour && neighbour != this && neighbour != electricSource.get())
    neighbour->Electrify(attackData, this);
}

void Conductor::Electrify(const std::shared_ptr<AttackData>& attack, Conductor* source) {
  if (!attack || attack->attackType != AttackData::AttackType::ELECTRIC) return;
  electricSource = source;
  attackData = attack;
  // A new charge restarts the full cooldown rather than adding to it: with 0.4 seconds left of 1,
  // the timer returns to 1.
  electrifyTimer = electrifyCooldown;
  turnOn();
}

void Conductor::SetAlwaysOn(bool on) { alwaysOn = on; }

void Conductor::ToggleAlwaysOn() { alwaysOn = !alwaysOn; }

void Conductor::StopElectrifying() {
  // The flag must be cleared too, or the next update would light the conductor again.
  alwaysOn = false;
  turnOff();
}

// May run while already lit, as each accepted charge calls it, so listeners can receive true
// several times in a row.
void Conductor::turnOn() {
  isEnabled = true;
  if (sparksParticles) sparksParticles->Play();
  if (lineRenderer) lineRenderer->SetEnabled(true);
  if (audioSource) {
    // An enabled sound source plays; turning the bolt off leaves it enabled.
    audioSource->SetEnabled(true);
    if (!audioSource->IsPlaying()) audioSource->Play();
  }
  OnConductorEnabled.Invoke(true);
}

void Conductor::turnOff() {
  isEnabled = false;
  if (lineRenderer) lineRenderer->SetEnabled(false);
  if (sparksParticles) sparksParticles->Stop();
  segments.clear();
  OnConductorEnabled.Invoke(false);
}

float Conductor::randomRange(float min, float max) {
  // The distribution requires min not to exceed max. An empty or reversed range yields min, and
  // the negated test also catches NaN.
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(random_);
}

void Conductor::DrawBolt() {
  if (!electricCollider) return;
  const engine::Bounds bounds = electricCollider->bounds();
  const engine::Vector2 min = bounds.min();
  const engine::Vector2 max = bounds.max();
  engine::Vector2 start;
  engine::Vector2 end;
  // The bolt runs along the longer side of the bounds, with random ends on the two short edges. A
  // 6 by 1 box gets a left-to-right bolt; a square one runs bottom to top.
  if (bounds.size().x > bounds.size().y) {
    start = {min.x, randomRange(min.y, max.y)};
    end = {max.x, randomRange(min.y, max.y)};
  } else {
    start = {randomRange(min.x, max.x), min.y};
    end = {randomRange(min.x, max.x), max.y};
  }
  segments.clear();
  Split(start, end, 0);
  if (lineRenderer) {
    std::vector<engine::Vector3> points;
    // Neighbouring segments share a point, so a chain needs one point more than it has segments: 8
    // segments give 9 points.
    points.reserve(segments.size() + 1);
    for (const Segment& segment : segments) points.push_back({segment.start.x, segment.start.y, 0.0f});
    if (!segments.empty()) points.push_back({segments.back().end.x, segments.back().end.y, 0.0f});
    lineRenderer->SetPositions(std::move(points));
  }
  segments.clear();
}

void Conductor::Split(engine::Vector2 start, engine::Vector2 end, int depth) {
  // The sideways range halves at each level: with maxOffset 1 it is 1, then 0.5, then 0.25, so
  // late splits add only fine jags.
  const float limit = maxOffset / std::ldexp(1.0f, depth);
  const engine::Vector2 perpendicular{end.y - start.y, -(end.x - start.x)};
  const float length = std::sqrt(perpendicular.x * perpendicular.x + perpendicular.y * perpendicular.y);
  engine::Vector2 mid{(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f};
  // Coinciding ends have no perpendicular direction; skipping the offset avoids dividing by zero.
  if (length > 0.0f) {
    const float offset = randomRange(-limit, limit);
    mid.x += perpendicular.x / length * offset;
    mid.y += perpendicular.y / length * offset;
  }
  if (depth < numGenerations) {
    // The first half is finished before the second, so segments are stored in order from start to
    // end, as DrawBolt needs. With numGenerations 2, four calls reach the last level and add two
    // segments each, 8 in total.
    Split(start, mid, depth + 1);
    Split(mid, end, depth + 1);
  } else {
    segments.push_back({start, mid});
    segments.push_back({mid, end});
  }
}

ENGINE_REGISTER_COMPONENT_DERIVED(Conductor, HurtToTouch);
