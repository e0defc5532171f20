/*
 * Keeps a trigger polygon matched to the animation's current bounding box and reports contacts to
 * the parent's Attacking state. Awake and each FixedUpdate refresh the shape; the trigger
 * callbacks then go through DoHit, which asks the state for its current attack and sends the hit.
 * prevAttack remembers the last attack sent, which is what limits repeats during a lasting
 * contact.
 */
#include "hero/Attacks/Hitbox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "hero/Attacks/AttackData.h"
#include "hero/States/Ground/Attacking.h"

ENGINE_REGISTER_COMPONENT(Hitbox);

namespace {
// A polygon collider holds at most this many points.
constexpr std::size_t k_MaxPoints = 8;
}  // namespace

void Hitbox::Awake() {
  engine::Transform* parent = transform().parent();
  attackState = parent ? parent->gameObject().GetComponent<Attacking>() : nullptr;
  if (!attackState) engine::Log::Error("Hitbox's parent object must have an attacking state", &gameObject());
  boundingBoxFollower = GetComponent<engine::BoundingBoxFollower>();
  engine::PolygonCollider2D* polygon = GetComponent<engine::PolygonCollider2D>();
  if (!polygon) polygon = gameObject().AddComponent<engine::PolygonCollider2D>();
  polygon->isTrigger = true;
  collider_ = polygon;
  gameObject().tag = k_Tag;
  FollowBoundingBox();
}

void Hitbox::FixedUpdate() { FollowBoundingBox(); }

bool Hitbox::hasCurrentCollider() const {
  const engine::BoundingBoxFollower* follower = boundingBoxFollower.get();
  return follower && follower->currentBoundingBox() != nullptr;
}

void Hitbox::FollowBoundingBox() {
  engine::PolygonCollider2D* polygon = collider_.get();
  if (!polygon) return;
  std::vector<engine::Vector2> world;
  const engine::BoundingBoxFollower* follower = boundingBoxFollower.get();
  // Fewer than three points enclose no area, so the trigger is switched off just as when no box
  // shows.
  if (!follower || !follower->CurrentPolygon(world) || world.size() < 3) {
    if (polygon->enabled()) polygon->SetEnabled(false);
    return;
  }
  // Points past the eighth are dropped, which cuts the outline short rather than simplifying it.
  if (world.size() > k_MaxPoints) world.resize(k_MaxPoints);
  std::vector<engine::Vector2> local;
  local.reserve(world.size());
  for (engine::Vector2 p : world) {
    // The follower gives world points, while the collider keeps its points relative to this
    // object.
    const engine::Vector3 l = transform().InverseTransformPoint({p.x, p.y, 0.0f});
    local.push_back({l.x, l.y});
  }
  // The collider is rebuilt only when its local shape changed or it was off; an object that merely
  // moves with the same outline skips that work.
  if (local != polygon->points || !polygon->enabled()) {
    polygon->points = std::move(local);
    polygon->offset = {};
    if (!polygon->enabled()) polygon->SetEnabled(true);
    polygon->Refresh();
  }
}

void Hitbox::OnTriggerEnter2D(engine::Collider2D& other) { DoHit(other); }

void Hitbox::OnTriggerStay2D(engine::Collider2D& other) {
  // A lasting contact hits once per attack: a new attack in the same contact hits again.
  Attacking* state = attackState.get();
  if (state && state->getCurrentAttack() != prevAttack) DoHit(other);
}

void Hitbox::DoHit(engine::Collider2D& collider) {
  Attacking* state = attackState.get();
  if (!state) return;
  std::shared_ptr<AttackData> attack = state->getCurrentAttack();
  // Hitboxes do not strike each other. Returning here leaves prevAttack alone, so a contact that
  // began with no attack can still hit from OnTriggerStay2D once one starts.
  if (!attack || collider.CompareTag(k_Tag)) return;
  state->SendHit(collider, *this);
  prevAttack = attack;
}
