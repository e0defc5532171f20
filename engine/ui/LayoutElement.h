#pragma once

#include "engine/core/Component.h"

namespace engine {

// Overrides the sizes a layout group reads for this object; a negative value leaves it alone.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

  void Fields(FieldIO& io) override;
};

}  // namespace engine
