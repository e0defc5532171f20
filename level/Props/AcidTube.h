#pragma once

#include "engine/core/Component.h"

// Fits an acid tube's rising bubbles to the tube: they live as long as it takes the fastest of
// them to climb its height, and are drawn just behind it.
class AcidTube : public engine::Component {
 public:
  void Awake() override;
};
