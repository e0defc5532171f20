#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawCommand.h"

namespace engine {

// Where the sorted draw commands go: SDL's renderer in the window runner, a recorder headless.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // The size of the output in pixels, when the backend has one of its own (a window).
  virtual std::optional<Vector2> OutputSize() const { return std::nullopt; }
  virtual void BeginFrame(Color clearColor) = 0;
  virtual void Submit(const std::vector<DrawCommand>& sorted) = 0;
  // Writes the picture drawn so far; called after Submit and before EndFrame.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  virtual void EndFrame() = 0;
  // Pixel size of a texture by content path, or none when it cannot be read.
  virtual std::optional<Vector2> TextureSize(const std::string& path) = 0;
};

}  // namespace engine
