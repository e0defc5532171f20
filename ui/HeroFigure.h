#pragma once

#include "flow/DefinedSkins.h"

namespace engine {
class SkeletonAnimation;
}

// The figure of the hero that the results and the credits show walking.
struct HeroFigure {
  // Dresses the figure (when there is one) in the skin the hero wears: the hero's own, else the
  // save's, else the default, in its set-up pose and with the skin's ambient particles. Gives the
  // skin's id, so the caller can show what only one skin has.
  static DefinedSkins::ID Dress(engine::SkeletonAnimation* figure);
};
