#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
struct Collision2D;
}

// A box that bursts when the hero runs or flies into it; a hero hanging from an anchor is
// knocked off it.
class BonkBox : public engine::Component {
 public:
  engine::Template despawnParticles;  // required

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
