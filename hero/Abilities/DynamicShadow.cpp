#include "hero/Abilities/DynamicShadow.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_COMPONENT(DynamicShadow);

void DynamicShadow::Fields(engine::FieldIO& io) { io.Field("fadeHeight", fadeHeight); }

void DynamicShadow::Awake() { sprite = GetComponent<engine::SpriteRenderer>(); }

void DynamicShadow::Start() {
  // Level ground and walls, terrain among them, lie on "StaticObstacle": without it the shadow
  // would find no floor in a level.
  layer = engine::PhysicsLayers::GetMask({"Default", "Props", "StaticObstacle"});
  originalScale = transform().localScale();
  if (const engine::SpriteRenderer* s = sprite.get()) originalAlpha = s->color.a;
}

float DynamicShadow::Fade(float distance, float height) {
  // A fade height of 0 or less would divide by zero: the shadow then shows only on the ground.
  if (height <= 0.0f) return distance <= 0.0f ? 1.0f : 0.0f;
  return std::clamp(1.0f - distance / height, 0.0f, 1.0f);
}

void DynamicShadow::Update() { UpdateShadow(); }

void DynamicShadow::UpdateShadow() {
  engine::SpriteRenderer* s = sprite.get();
  const engine::Transform* parent = transform().parent();
  if (!s || !parent) return;
  const engine::Vector3 p = parent->position();
  const engine::RaycastHit2D hit = engine::Physics2D::CircleCast({p.x, p.y + k_CastRaise}, k_CastRadius,
                                                                 {0.0f, -1.0f}, k_CastDistance, layer);
  if (!hit) {
    s->SetEnabled(false);
    return;
  }
  s->SetEnabled(true);
  transform().SetPosition({p.x, hit.point.y, transform().position().z});
  const float f = Fade(hit.distance, fadeHeight);
  s->color.a = f * originalAlpha;
  transform().SetLocalScale(originalScale * f);
}
