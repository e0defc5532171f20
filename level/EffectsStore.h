#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

// The level's contact effects: one particle system per kind of hazard surface, handed out by
// hazard name together with how many particles a contact emits.
class EffectsStore : public engine::Component {
 public:
  // Ordered; the name table below addresses indices 0 to 8.
  std::vector<engine::Ref<engine::ParticleSystem>> effects;

  void Fields(engine::FieldIO& io) override;

  // (effect, particles per contact) for a hazard name; exact, case-sensitive names.
  std::pair<engine::ParticleSystem*, int> GetEffect(std::string_view hazardName) const;
  // The effect at an index; an index past the end gives entry 5.
  engine::ParticleSystem* GetEffect(int index) const;

  // The table itself: (effect index, particles) for a name.
  static std::pair<int, int> EffectIndexFor(std::string_view hazardName);
};
