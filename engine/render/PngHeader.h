#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// The pixel size a PNG file gives in its header, read without decoding the picture, so that a
// sprite sheet's layout can be known long before (or without) its pixels being needed.
struct PngHeader {
  // None when the file cannot be read or does not start as a PNG does.
  static std::optional<Vector2> Size(const std::string& file);
};

}  // namespace engine
