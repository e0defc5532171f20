#pragma once

#include "engine/core/Component.h"
#include "hero/Attributes/IWhipHook.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class FieldIO;
}

// A hook target that only signals: true while the hook holds it, false when let go (unless
// permanent). It lets go by itself once its hooked time adds up to the limit.
class WhipHookEventHook : public engine::Component, public IWhipHook {
 public:
  SwitchEvent eventHookTriggered;
  bool isPermanent = false;  // a release sends no false
  float maxAttachedTime = 10.0f;
  int whippedObjOriginalLayer = 0;
  bool detach = false;  // a layer restore is pending
  float detachTimeout = 0.5f;
  float detachTimer = 0.0f;
  float attachedTimer = 0.0f;  // hooked time since the scene started or the last time-out

  void Fields(engine::FieldIO& io) override;

  engine::GameObject& gameObject() const override { return Component::gameObject(); }
  engine::Transform& transform() const override { return Component::transform(); }
  bool whipAttached() const override { return whipAttached_; }
  void SetWhipAttached(bool value) override { whipAttached_ = value; }

  WhipHookType GetWhipHookType() override;
  engine::Vector3 GetAttachPoint() override;
  void AttachWhip(Hero& hero) override;
  void UpdateWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;

  void Start() override;
  void Update() override;

 private:
  bool whipAttached_ = false;
};
