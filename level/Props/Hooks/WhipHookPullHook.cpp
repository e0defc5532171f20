#include "level/Props/Hooks/WhipHookPullHook.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(WhipHookPullHook);

engine::Vector3 WhipHookPullHook::GetAttachPoint() { return Component::transform().position(); }

void WhipHookPullHook::AttachWhip(Hero& /*hero*/) { whipAttached_ = true; }

void WhipHookPullHook::UpdateWhip(Hero& /*hero*/) {
  // The restore only counts down while the hook holds the handle, inside the hero's step.
  if (!detach) return;
  detachTimer -= engine::Time::deltaTime();
  if (detachTimer <= 0.0f) {
    if (!Component::gameObject().destroyRequested())
      Component::gameObject().SetLayer(whippedObjOriginalLayer);
    detach = false;
  }
}

void WhipHookPullHook::DetachWhip(Hero& /*hero*/) {
  detach = true;
  whipAttached_ = false;
  detachTimer = detachTimeout;
}

void WhipHookPullHook::Start() { whippedObjOriginalLayer = Component::gameObject().layer(); }
