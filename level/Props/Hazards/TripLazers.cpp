/*
 * Fits a laser strip to a single length and switches it with the component. Awake finds the
 * strip's own renderer and collider and sizes them along with the caps. OnEnable and OnDisable
 * then work through the same two references, so whichever of them is still empty is skipped.
 */
#include "level/Props/Hazards/TripLazers.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_COMPONENT(TripLazers);

void TripLazers::Fields(engine::FieldIO& io) {
  io.Field("length", length);
  io.Field("leftCap", leftCap);
  io.Field("rightCap", rightCap);
}

void TripLazers::Awake() { Size(); }

void TripLazers::Size() {
  // Each reference is looked up only while empty, so a later call after a change of length reuses
  // what the first one found.
  if (!lazerSprite) {
    // The strip's own look: a sprite when it has one, else its drawn shape.
    if (auto* drawn = GetComponent<engine::SpriteRenderer>()) {
      lazerSprite = drawn;
    } else if (auto* shape = GetComponent<engine::ShapeRenderer>()) {
      lazerSprite = shape;
    }
  }
  if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
  if (auto* drawn = dynamic_cast<engine::SpriteRenderer*>(lazerSprite.get())) {
    drawn->SetSize({length, drawn->size().y});
  } else if (auto* shape = dynamic_cast<engine::ShapeRenderer*>(lazerSprite.get())) {
    shape->size.x = length;
  }
  if (engine::BoxCollider2D* box = boxCollider.get()) {
    box->size.x = length;
    box->Refresh();
  }
  // Caps go half the length to either side of their parent's origin: 6 gives x of -3 and 3.
  if (engine::Renderer* cap = leftCap.get()) cap->transform().SetLocalPosition({-length / 2.0f, 0.0f, 0.0f});
  if (engine::Renderer* cap = rightCap.get()) cap->transform().SetLocalPosition({length / 2.0f, 0.0f, 0.0f});
}

void TripLazers::OnEnable() { show(true); }

void TripLazers::OnDisable() { show(false); }

void TripLazers::show(bool on) {
  if (engine::Renderer* beam = lazerSprite.get()) beam->SetEnabled(on);
  if (engine::BoxCollider2D* box = boxCollider.get()) box->SetEnabled(on);
}
