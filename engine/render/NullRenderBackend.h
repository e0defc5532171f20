#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Headless drawing: keeps the last frame's sorted commands for tests and reads texture sizes
// from the PNG headers, so that sprites measure the same as in a window.
class NullRenderBackend : public RenderBackend {
 public:
  void BeginFrame(Color clearColor) override;
  void Submit(const std::vector<DrawCommand>& sorted) override { frame_ = sorted; }
  bool SaveScreenshot(const std::string& path) override;
  void EndFrame() override { ++frames_; }
  std::optional<Vector2> TextureSize(const std::string& path) override;
  // Width and height from a PNG's header, without decoding it.
  static std::optional<Vector2> ReadPngSize(const std::string& contentPath);

  const std::vector<DrawCommand>& lastFrame() const { return frame_; }
  Color lastClearColor() const { return clear_; }
  int frames() const { return frames_; }

 private:
  std::vector<DrawCommand> frame_;
  std::map<std::string, std::optional<Vector2>> sizes_;
  Color clear_;
  int frames_ = 0;
};

}  // namespace engine
