#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/FieldIO.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// A picture from a PNG in content: the whole file or a pixel rectangle of it (y down from the
// top, as in the file). Authored as its path, or as an object with the fields below.
struct Sprite {
  std::string path;  // relative to content/, e.g. "sprites/box.png"; empty: no sprite
  std::string name;  // defaults to the file's stem; the game reads hazard names from it
  Rect rect;         // pixels; width 0: the whole file
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  // Sliced drawing: the border widths in pixels.
  float borderLeft = 0.0f;
  float borderBottom = 0.0f;
  float borderRight = 0.0f;
  float borderTop = 0.0f;

  bool empty() const { return path.empty(); }
  void Fields(FieldIO& io);
  static Sprite FromPath(std::string path);
};

template <>
struct FieldCodec<Sprite> {
  static void Read(FieldIO& io, const nlohmann::json& j, Sprite& v, const std::string& where);
  static void Write(FieldIO& io, nlohmann::json& j, const Sprite& v);
};

}  // namespace engine
