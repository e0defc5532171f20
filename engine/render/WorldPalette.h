#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class FieldIO;

// The colours a place is drawn in, carried by its backdrop: on start it gives the main camera
// its clear colour, which shows wherever no backdrop layer covers the view.
class WorldPalette : public Component {
 public:
  Color backgroundColor{0.07f, 0.08f, 0.11f, 1.0f};

  void Fields(FieldIO& io) override;
  void Start() override;
  // Gives the main camera the background colour; false when there is no camera.
  bool Apply() const;
};

}  // namespace engine
