#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderVertex.h"

namespace engine {

// One thing the UI draws, in drawing order: a triangle list in screen pixels (y down) for
// screen-space canvases, or in world units (y up) for world-space ones. Texture empty: flat colour;
// uvs are 0..1 over the texture, or over the glyph atlas for text.
struct UIDrawItem {
  enum class Kind { Rect, Text };

  Kind kind = Kind::Rect;
  std::string objectName;
  bool worldSpace = false;
  int canvasOrder = 0;
  std::string texture;           // content path of a sprite's file, or of an inline text sprite
  const void* atlas = nullptr;   // the glyph atlas for text (valid during the frame)
  Color color;                   // final colour: authored colour, state tint and group alpha
  bool clipped = false;
  Rect clip;                     // screen pixels, y down
  std::vector<RenderVertex> vertices;

  // A fresh item at the end of out, made from one of spare (the last frame's, handed back) when
  // there is one: its fields start as a new item's, its texts and vertex list keep their room.
  static UIDrawItem& AddTo(std::vector<UIDrawItem>& out, std::vector<UIDrawItem>& spare) {
    if (spare.empty()) return out.emplace_back();
    UIDrawItem& item = out.emplace_back(std::move(spare.back()));
    spare.pop_back();
    item.reset();
    return item;
  }
  // The last item of out back to spare, undrawn.
  static void GiveBack(std::vector<UIDrawItem>& out, std::vector<UIDrawItem>& spare) {
    spare.push_back(std::move(out.back()));
    out.pop_back();
  }

 private:
  void reset() {
    std::string name = std::move(objectName);
    std::string path = std::move(texture);
    std::vector<RenderVertex> triangles = std::move(vertices);
    *this = UIDrawItem{};
    name.clear();
    path.clear();
    triangles.clear();
    objectName = std::move(name);
    texture = std::move(path);
    vertices = std::move(triangles);
  }
};

}  // namespace engine
