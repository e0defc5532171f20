#include "level/Props/Hooks/WhipHookEventHook.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(WhipHookEventHook);

void WhipHookEventHook::Fields(engine::FieldIO& io) {
  io.Field("eventHookTriggered", eventHookTriggered);
  io.Field("isPermanent", isPermanent);
  io.Field("maxAttachedTime", maxAttachedTime);
}

WhipHookType WhipHookEventHook::GetWhipHookType() { return WhipHookType::EventHook; }

engine::Vector3 WhipHookEventHook::GetAttachPoint() { return Component::transform().position(); }

void WhipHookEventHook::AttachWhip(Hero& /*hero*/) {
  eventHookTriggered.Invoke(true);
  whipAttached_ = true;
}

void WhipHookEventHook::UpdateWhip(Hero& /*hero*/) {}

void WhipHookEventHook::DetachWhip(Hero& /*hero*/) {
  detach = true;
  detachTimer = detachTimeout;
  // A hook that outlives its object in the same frame must not signal for it.
  if (!isPermanent && !Component::gameObject().destroyRequested()) eventHookTriggered.Invoke(false);
  whipAttached_ = false;
}

void WhipHookEventHook::Start() {
  whippedObjOriginalLayer = Component::gameObject().layer();
  attachedTimer = 0.0f;
}

void WhipHookEventHook::Update() {
  const float dt = engine::Time::deltaTime();
  if (whipAttached_) {
    // Not cleared on release: the limit counts all hooked time since the last time-out.
    attachedTimer += dt;
    if (attachedTimer > maxAttachedTime) {
      attachedTimer = 0.0f;
      whipAttached_ = false;
    }
  } else if (detach) {
    detachTimer -= dt;
    if (detachTimer <= 0.0f) {
      if (!Component::gameObject().destroyRequested())
        Component::gameObject().SetLayer(whippedObjOriginalLayer);
      detach = false;
    }
  }
}
