#pragma once

#include <map>
#include <memory>
#include <set>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

// Draws the commands with SDL's renderer as textured or flat triangle lists. Textures load
// from content with SDL_image and stay cached; in-memory pictures (glyph atlases) are uploaded
// when first drawn and again when their version changes, and dropped when unused for a while.
class SdlRenderBackend : public RenderBackend {
 public:
  // A renderer made for the window (accelerated with vsync, else software), or none.
  static std::unique_ptr<SdlRenderBackend> ForWindow(SDL_Window* window);
  // Over an existing renderer (an offscreen software one in tests); owned when asked.
  SdlRenderBackend(SDL_Renderer* renderer, bool owned);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  std::optional<Vector2> OutputSize() const override;
  void BeginFrame(Color clearColor) override;
  void Submit(const std::vector<DrawCommand>& sorted) override;
  bool SaveScreenshot(const std::string& path) override;
  void EndFrame() override;
  std::optional<Vector2> TextureSize(const std::string& path) override;

 private:
  struct MemoryTexture {
    SDL_Texture* texture = nullptr;
    const SDL_Surface* surface = nullptr;
    std::uint32_t version = 0;
    int width = 0;
    int height = 0;
    long long lastUsed = 0;
  };
  static constexpr long long k_UnusedFramesKept = 600;

  SDL_Texture* texture(const std::string& path);
  SDL_Texture* texture(const TextureSource& source);
  bool upload(MemoryTexture& entry, const TextureSource& source);
  SDL_Renderer* renderer_;
  bool owned_;
  std::map<std::string, SDL_Texture*> textures_;
  std::set<std::string> missing_;
  std::map<const void*, MemoryTexture> memoryTextures_;
  long long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;  // Submit's, kept for its room
};

}  // namespace engine
