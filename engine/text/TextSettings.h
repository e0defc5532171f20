#pragma once

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/math/Color.h"

namespace engine {

// How a text is set: its font, size, colour, alignment in its rectangle, wrapping, what
// happens to lines that do not fit, and auto-size.
struct TextSettings {
  enum class HorizontalAlignment { Left, Center, Right };
  enum class VerticalAlignment { Top, Middle, Bottom };
  // Overflow draws every line; Truncate hides lines that end below the rectangle.
  enum class Overflow { Overflow, Truncate };

  std::string font = "DejaVuSans";
  float fontSize = 36.0f;
  Color color = Color::white();
  bool bold = false;
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
  VerticalAlignment verticalAlignment = VerticalAlignment::Top;
  bool wrapping = true;
  Overflow overflow = Overflow::Overflow;
  // With auto-size the font size is the largest in [fontSizeMin, fontSizeMax] that fits.
  bool autoSize = false;
  float fontSizeMin = 18.0f;
  float fontSizeMax = 72.0f;
  bool richText = true;

  void Fields(FieldIO& io) {
    io.Field("font", font);
    io.Field("fontSize", fontSize);
    io.Field("color", color);
    io.Field("bold", bold);
    io.Field("horizontalAlignment", horizontalAlignment);
    io.Field("verticalAlignment", verticalAlignment);
    io.Field("wrapping", wrapping);
    io.Field("overflow", overflow);
    io.Field("autoSize", autoSize);
    io.Field("fontSizeMin", fontSizeMin);
    io.Field("fontSizeMax", fontSizeMax);
    io.Field("richText", richText);
  }
};

}  // namespace engine
