#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class UISystem;
struct UIDrawItem;

// Hands the UI's draw items to the renderer as draw commands above everything in the world.
// World-space items go through the main camera to screen pixels. Glyph quads go as text
// commands on their atlas (an in-memory texture); the texts under a canvas are the UI's own, so
// the renderer does not draw them in the world as well.
class UIRenderAdapter {
 public:
  static constexpr int k_Layer = 1 << 20;  // above every sorting layer

  explicit UIRenderAdapter(UISystem& owner);
  ~UIRenderAdapter();
  UIRenderAdapter(const UIRenderAdapter&) = delete;
  UIRenderAdapter& operator=(const UIRenderAdapter&) = delete;

  // Joins the running renderer's collection once there is one.
  void Attach();
  bool attached() const { return attached_; }
  static void Append(const std::vector<UIDrawItem>& items, std::vector<DrawCommand>& commands);

 private:
  bool attached_ = false;
  // Cleared when the adapter goes, so a renderer that outlives it calls nothing.
  std::shared_ptr<UISystem*> alive_;
};

}  // namespace engine
