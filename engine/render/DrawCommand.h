#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/TextureSource.h"

namespace engine {

class Renderer;

// One renderer's triangles for one frame, in drawing order once sorted. The null backend keeps
// these, so tests can see what was drawn, where, in which order and colour.
struct DrawCommand {
  enum class Kind { Sprite, Shape, Particles, Line, Trail, Text };

  Kind kind = Kind::Shape;
  const Renderer* renderer = nullptr;  // valid during the frame only
  std::string objectName;
  int layer = 0;  // sorting-layer index, back to front
  int order = 0;  // sorting order within the layer
  std::string texture;  // content path; empty: flat colour (unless textureSource is set)
  TextureSource textureSource;  // an in-memory picture (glyphs); used in place of texture when set
  std::string spriteName;
  Color color;          // the renderer's final colour (tint, alpha and material effects)
  Vector2 size;         // world size of a sprite or shape before the transform's scale
  bool flipX = false;
  bool flipY = false;
  bool clipped = false;
  Rect clip;  // pixels, y down, when clipped by a sprite mask
  std::vector<RenderVertex> vertices;  // a triangle list
};

}  // namespace engine
