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

  // A fresh command at the end of out. A drawn frame makes the same commands as the last one,
  // so it takes one of spare's (the last frame's, handed back) when there is one: its fields
  // start as a new command's, but its texts and vertex list keep the room they had grown.
  static DrawCommand& AddTo(std::vector<DrawCommand>& out, std::vector<DrawCommand>* spare) {
    if (!spare || spare->empty()) return out.emplace_back();
    DrawCommand& c = out.emplace_back(std::move(spare->back()));
    spare->pop_back();
    c.reset();
    return c;
  }

 private:
  void reset() {
    std::string name = std::move(objectName);
    std::string path = std::move(texture);
    std::string sprite = std::move(spriteName);
    std::vector<RenderVertex> triangles = std::move(vertices);
    *this = DrawCommand{};
    name.clear();
    path.clear();
    sprite.clear();
    triangles.clear();
    objectName = std::move(name);
    texture = std::move(path);
    spriteName = std::move(sprite);
    vertices = std::move(triangles);
  }
};

}  // namespace engine
