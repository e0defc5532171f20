#pragma once

#include "engine/core/Component.h"

namespace engine {

// Sizes its own rectangle to its content's minimum or preferred size (a layout group's, a text's).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fields(FieldIO& io) override;
  // The UI system calls this once its parent's rectangle is known.
  void Fit();
};

}  // namespace engine
