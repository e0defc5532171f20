/*
 * Holds a body kinematic until one of its renderers comes into view, then lets it roll, and resets
 * and deactivates the object once none is visible. Renderer events drive the cycle: Awake
 * subscribes to them and OnDestroy unsubscribes. The start position is taken once in Awake, and
 * each reset returns there.
 */
#include "level/Props/Platforms/Tumbler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(Tumbler);

void Tumbler::Fields(engine::FieldIO& io) { io.Field("xVelocity", xVelocity); }

void Tumbler::Awake() {
  engine::Rigidbody2D* rb = GetComponent<engine::Rigidbody2D>();
  if (!rb) rb = gameObject().AddComponent<engine::Rigidbody2D>();
  rb->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
  body = rb;
  startingPosition = transform().position();
  std::vector<engine::Renderer*> renderers;
  gameObject().GetComponentsInChildren<engine::Renderer>(renderers, true);
  engine::Ref<Tumbler> me(this);
  for (engine::Renderer* r : renderers) {
    Watch w;
    w.renderer = r;
    // The handlers hold a Ref instead of this, so an event that arrives after the tumbler is gone
    // does nothing.
    w.visible = r->becameVisible().Subscribe([me] {
      if (Tumbler* t = me.get()) t->OnBecameVisible();
    });
    w.invisible = r->becameInvisible().Subscribe([me] {
      if (Tumbler* t = me.get()) t->OnBecameInvisible();
    });
    watched_.push_back(w);
  }
}

void Tumbler::OnDestroy() {
  for (const Watch& w : watched_) {
    // Watch keeps a plain component reference, so it is cast back here; a renderer that is already
    // gone gives null and is skipped.
    if (auto* r = dynamic_cast<engine::Renderer*>(w.renderer.get())) {
      r->becameVisible().Unsubscribe(w.visible);
      r->becameInvisible().Unsubscribe(w.invisible);
    }
  }
  watched_.clear();
}

void Tumbler::OnBecameVisible() {
  engine::Rigidbody2D* rb = body.get();
  if (!rb) return;
  rb->SetSimulated(true);
  rb->SetBodyType(engine::Rigidbody2D::BodyType::Dynamic);
  rb->SetVelocity({xVelocity, 0.0f});
  // It rolls the way it moves.
  rb->SetAngularVelocity(xVelocity >= 0.0f ? -180.0f : 180.0f);
}

void Tumbler::OnBecameInvisible() {
  // Any renderer still in view keeps it rolling.
  for (const Watch& w : watched_) {
    if (auto* r = dynamic_cast<engine::Renderer*>(w.renderer.get()); r && r->isVisible()) return;
  }
  engine::Rigidbody2D* rb = body.get();
  if (!rb) return;
  rb->SetSimulated(false);
  rb->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
  rb->SetVelocity({0.0f, 0.0f});
  rb->SetAngularVelocity(0.0f);
  // Body and transform are both put back so that they agree. The rotation is kept, so a later roll
  // starts from the angle reached here.
  rb->SetPose({startingPosition.x, startingPosition.y}, transform().rotation());
  transform().SetPosition(startingPosition);
  gameObject().SetActive(false);
}
