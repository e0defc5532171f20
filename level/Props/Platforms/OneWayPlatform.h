#pragma once

#include "engine/core/Component.h"

// A platform passable from below whose art and collider fit its length.
class OneWayPlatform : public engine::Component {
 public:
  static constexpr float k_MinLength = 2.0f;

  float length = 6.0f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
};
