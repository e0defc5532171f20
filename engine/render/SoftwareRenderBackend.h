#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/RasterBandPool.h"
#include "engine/render/RasterRect.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/RasterTexture.h"
#include "engine/render/RenderBackend.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

// Draws the commands with our own software rasterizer, in horizontal bands on a few threads,
// straight into the window's surface (or into a given surface, for tests and benchmarks).
// Textures load from content with SDL_image into the rasterizer's format and stay cached;
// in-memory pictures (glyph atlases) are converted when first drawn and again when their
// version changes, and dropped when unused for a while.
class SoftwareRenderBackend : public RenderBackend {
 public:
  // Draws into the window's own surface and paces its frames to the display's refresh; none
  // when the window has no surface.
  static std::unique_ptr<SoftwareRenderBackend> ForWindow(SDL_Window* window);
  // Draws into a surface that outlives the backend; bands 0 takes the machine's default.
  explicit SoftwareRenderBackend(SDL_Surface* target, int bands = 0);
  ~SoftwareRenderBackend() override;
  SoftwareRenderBackend(const SoftwareRenderBackend&) = delete;
  SoftwareRenderBackend& operator=(const SoftwareRenderBackend&) = delete;

  std::optional<Vector2> OutputSize() const override;
  void BeginFrame(Color clearColor) override;
  void Submit(const std::vector<DrawCommand>& sorted) override;
  bool SaveScreenshot(const std::string& path) override;
  void EndFrame() override;
  std::optional<Vector2> TextureSize(const std::string& path) override;

 private:
  struct MemoryTexture {
    RasterTexture picture;
    const SDL_Surface* surface = nullptr;
    std::uint32_t version = 0;
    int width = 0;
    int height = 0;
    bool usable = false;
    long long lastUsed = 0;
  };
  // One command to draw, with its texture found and its clip worked out before the bands start.
  struct Item {
    const DrawCommand* command = nullptr;
    const RasterTexture* texture = nullptr;
    RasterRect clip;
  };
  static constexpr long long k_UnusedFramesKept = 600;
  static constexpr int k_StripsPerThread = 4;

  SoftwareRenderBackend(SDL_Window* window, int bands);
  SDL_Surface* surface() const;
  bool bindTarget();
  void releaseTarget();
  const RasterTexture* texture(const std::string& path);
  const RasterTexture* texture(const TextureSource& source);
  static void drawBand(void* self, int band);
  void pace();

  SDL_Window* window_ = nullptr;
  SDL_Surface* fixedSurface_ = nullptr;
  SDL_Surface* bound_ = nullptr;  // the surface of the frame being drawn
  bool locked_ = false;
  bool direct_ = false;  // the surface is ARGB itself, so it is drawn into as it is
  bool swapRedBlue_ = false;  // the surface is ABGR: the bands swap the channels as they finish
  RasterTarget target_;
  std::vector<std::uint32_t> buffer_;  // the picture when the surface is not drawn into directly
  Color clear_;
  bool submitted_ = false;
  bool updateFailed_ = false;  // said once in the log
  RasterBandPool pool_;
  std::vector<Item> items_;
  std::map<std::string, RasterTexture> textures_;
  std::set<std::string> missing_;
  std::map<std::string, Vector2> sizes_;  // read from files' headers, for textures not loaded yet
  std::map<const void*, MemoryTexture> memoryTextures_;
  long long frame_ = 0;
  std::chrono::steady_clock::time_point nextPresent_{};
};

}  // namespace engine
