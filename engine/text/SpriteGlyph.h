#pragma once

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/math/Vector2.h"

namespace engine {

// One picture that text can show inline with <sprite name="...">. Measures are in ems (times
// the font size in effect), the offset from the pen on the baseline to the picture's
// bottom-left corner.
struct SpriteGlyph {
  std::string name;
  std::string sprite;  // the picture's address, for the renderer to resolve
  Vector2 size{1.0f, 1.0f};
  Vector2 offset{0.0f, -0.1f};
  float advance = 1.0f;

  void Fields(FieldIO& io) {
    io.Field("name", name);
    io.Field("sprite", sprite);
    io.Field("size", size);
    io.Field("offset", offset);
    io.Field("advance", advance);
  }
};

}  // namespace engine
