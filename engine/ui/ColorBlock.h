/*
 * Holds a selectable's state colors and their multiplier as plain data, with defaults that suit a
 * white graphic, and passes them through FieldIO under their member names.
 */
#pragma once

#include "engine/core/FieldIO.h"
#include "engine/math/Color.h"

namespace engine {

// The tint of a selectable's target graphic in each of its states.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  // Unlike the other defaults this one also halves the alpha, which sets it apart from the equally
  // grey pressed color.
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;

  void Fields(FieldIO& io) {
    io.Field("normalColor", normalColor);
    io.Field("highlightedColor", highlightedColor);
    io.Field("pressedColor", pressedColor);
    io.Field("selectedColor", selectedColor);
    io.Field("disabledColor", disabledColor);
    io.Field("colorMultiplier", colorMultiplier);
  }
};

}  // namespace engine
