#pragma once

#include "engine/core/Component.h"

namespace engine {

// Alpha, interactability and pointer blocking for a subtree. Each multiplies (alpha) or ands
// (the flags) with the groups above it, unless ignoreParentGroups cuts the chain here.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Fields(FieldIO& io) override;

  // The effect on an object of every enabled group on it and above it.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& object);
};

}  // namespace engine
