#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Draws the commands with SDL's renderer as textured or flat triangle lists. Textures load
// from content with SDL_image and stay cached.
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
  SDL_Texture* texture(const std::string& path);
  SDL_Renderer* renderer_;
  bool owned_;
  std::map<std::string, SDL_Texture*> textures_;
  std::set<std::string> missing_;
};

}  // namespace engine
