#pragma once

#include "engine/core/Component.h"
#include "hero/Attributes/IWhipHook.h"

// A handle the hero pulls with the hook while it keeps running; what the handle moves (a lever)
// bounds its travel and lets go of the hook at the ends.
class WhipHookPullHook : public engine::Component, public IWhipHook {
 public:
  int whippedObjOriginalLayer = 0;
  float detachTimeout = 0.5f;
  float detachTimer = 0.0f;
  bool detach = false;  // a layer restore is pending

  engine::GameObject& gameObject() const override { return Component::gameObject(); }
  engine::Transform& transform() const override { return Component::transform(); }
  bool whipAttached() const override { return whipAttached_; }
  void SetWhipAttached(bool value) override { whipAttached_ = value; }

  WhipHookType GetWhipHookType() override { return WhipHookType::PullObject; }
  engine::Vector3 GetAttachPoint() override;
  void AttachWhip(Hero& hero) override;
  void UpdateWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;

  void Start() override;

 private:
  bool whipAttached_ = false;
};
