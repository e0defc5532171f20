/*
 * Deals repeated hurt to colliders that remain in a trigger. Stay events admit a collider to a
 * list, each physics step advances its timer and attacks once the wait is over, and the exit event
 * drops it. An attack goes through the character's hit handling when there is both attack data and
 * a character, and otherwise falls back to the base kill.
 */
#include "level/Props/Hazards/HurtToTouch.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "foundation/Util/LayerMaskExtensions.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Character.h"

namespace {
// Step times are summed in float; forty steps of 0.02 s land a hair under 0.8 s, which still
// counts as having waited 0.8 s.
constexpr float k_SleepTolerance = 1e-4f;
}  // namespace

void HurtToTouch::Fields(engine::FieldIO& io) {
  KillOnEnterTrigger::Fields(io);
  io.Field("attackMask", attackMask);
  io.Field("attackData", attackData);
  io.Field("hurtSleep", hurtSleep);
}

bool HurtToTouch::IsInside(const engine::Collider2D& other) const {
  return std::any_of(colliderSleepDict.begin(), colliderSleepDict.end(),
                     [&other](const SleepEntry& entry) { return entry.collider.get() == &other; });
}

// Left empty so that entering neither kills nor shows the effect, as the base step would; the
// first hurt comes from FixedUpdate.
void HurtToTouch::onTriggerEnter(engine::Collider2D& /*other*/) {}

void HurtToTouch::OnTriggerStay2D(engine::Collider2D& other) {
  if (!LayerMaskExtensions::IncludesLayer(attackMask, other.layer()) || IsInside(other)) return;
  // The timer starts full, so the next step hurts at once; with steps of 0.02 s, later hurts come
  // 40 steps apart.
  colliderSleepDict.push_back({engine::Ref<engine::Collider2D>(&other), hurtSleep});
}

void HurtToTouch::FixedUpdate() {
  if (!isActiveAndEnabled()) return;
  // A collider gone while inside leaves no entry behind.
  std::erase_if(colliderSleepDict, [](const SleepEntry& entry) { return !entry.collider; });
  const float step = engine::Time::fixedDeltaTime();
  // Over a copy: an attack may destroy what it hits or make it leave.
  const std::vector<SleepEntry> inside = colliderSleepDict;
  for (const SleepEntry& snapshot : inside) {
    // Looked up again by collider, because an earlier attack in this loop may have erased entries
    // and shifted the rest.
    auto it =
        std::find_if(colliderSleepDict.begin(), colliderSleepDict.end(),
                     [&snapshot](const SleepEntry& entry) { return entry.collider == snapshot.collider; });
    if (it == colliderSleepDict.end()) continue;
    it->time += step;
    if (it->time + k_SleepTolerance < hurtSleep) continue;
    // Reset before the attack, since the iterator may no longer be valid once an attack has
    // changed the list.
    it->time = 0.0f;
    engine::Collider2D* collider = it->collider.get();
    if (!collider) continue;
    emitParticles(*collider);
    if (engine::Ref<engine::Collider2D> alive = snapshot.collider) attack(*alive);
  }
}

void HurtToTouch::onTriggerExit(engine::Collider2D& other) {
  KillOnEnterTrigger::onTriggerExit(other);
  // Runs even when the base step returned early for a disabled component or an excluded layer, so
  // no stale entry stays.
  std::erase_if(colliderSleepDict,
                [&other](const SleepEntry& entry) { return entry.collider.get() == &other; });
}

void HurtToTouch::attack(engine::Collider2D& other) {
  Character* character = attackData ? other.gameObject().GetComponent<Character>() : nullptr;
  if (!character) {
    KillOnEnterTrigger::attack(other);
    return;
  }
  // Written before the hit, so the name is already in place if the hit kills.
  RecordHazardFor(other.gameObject(), hazardMaterial);
  const engine::Vector3 delta = other.gameObject().transform().position() - transform().position();
  character->Hit(nullptr, attackData, engine::Vector2{delta.x, delta.y});
}

ENGINE_REGISTER_COMPONENT_DERIVED(HurtToTouch, KillOnEnterTrigger);
