#pragma once

#include <vector>

#include "engine/core/SceneEvent.h"
#include "engine/math/Vector3.h"

// What the hero's interacting state needs of a place it interacts with. The level's interaction
// points provide it, so the hero never needs to know them.
class IInteractionPoint {
 public:
  virtual ~IInteractionPoint() = default;
  // The places, in world space, the hero may stand at to interact.
  virtual void StandingPoints(std::vector<engine::Vector3>& out) const = 0;
  // Raised when the interaction is over.
  virtual engine::SceneEvent& InteractionEnded() = 0;
  virtual void DoInteraction() = 0;
};
