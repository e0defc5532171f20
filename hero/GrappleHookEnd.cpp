/*
 * Hands what the tip's collider touches to the GrappleHook among its parents, whose attach test
 * decides what becomes of the contact.
 */
#include "hero/GrappleHookEnd.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "foundation/Util/LayerMaskExtensions.h"
#include "hero/GrappleHook.h"

ENGINE_REGISTER_COMPONENT(GrappleHookEnd);

void GrappleHookEnd::Fields(engine::FieldIO& io) { io.Field("triggerMask", triggerMask); }

void GrappleHookEnd::Awake() {
  collide = GetComponent<engine::Collider2D>();
  grapple = GetComponentInParent<GrappleHook>();
}

void GrappleHookEnd::OnTriggerEnter2D(engine::Collider2D& other) {
  GrappleHook* hook = grapple.get();
  // Contacts are dropped while the hook is inactive or disabled, or when no parent has one.
  if (!hook || !hook->isActive()) return;
  if (!LayerMaskExtensions::IncludesLayer(triggerMask, other.layer())) return;
  hook->TryAttachToAnchor(other);
}
