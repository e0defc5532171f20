/*
 * Turns sorted draw commands into SDL geometry calls, finding a texture for each on the way.
 * Textures named by path are loaded once and kept until destruction, and paths that failed are
 * remembered. Pictures in memory are cached by key, uploaded again when their source differs and
 * dropped after long disuse. A frame runs BeginFrame, Submit, an optional SaveScreenshot, then
 * EndFrame; Submit advances frame_, the clock that ages the in-memory cache.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {
// Clamping first keeps the cast within a byte; rounding then takes 0.5 to 127.5 and so to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window) {
  if (!window) return nullptr;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning(std::string("PNG loading is not available: ") + IMG_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    Log::Error(std::string("Could not make a renderer: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlRenderBackend>(renderer, true);
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool owned) : renderer_(renderer), owned_(owned) {}

SdlRenderBackend::~SdlRenderBackend() {
  // Textures go before the renderer: SDL_DestroyRenderer frees the textures made with it, which
  // would leave these pointers dangling.
  for (auto& [path, tex] : textures_) SDL_DestroyTexture(tex);
  for (auto& [key, entry] : memoryTextures_) SDL_DestroyTexture(entry.texture);
  if (owned_ && renderer_) SDL_DestroyRenderer(renderer_);
}

std::optional<Vector2> SdlRenderBackend::OutputSize() const {
  int w = 0, h = 0;
  // With no size to give, RenderSystem::Draw keeps the one from Screen.
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return std::nullopt;
  return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::BeginFrame(Color c) {
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderBackend::texture(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  // A path that failed once is not tried again, so its error is logged once and not on each draw.
  if (missing_.count(path)) return nullptr;
  SDL_Texture* tex = IMG_LoadTexture(renderer_, Paths::ContentFile(path).c_str());
  if (!tex) {
    Log::Error("Could not load the sprite texture " + path + ": " + IMG_GetError());
    missing_.insert(path);
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  textures_[path] = tex;
  return tex;
}

SDL_Texture* SdlRenderBackend::texture(const TextureSource& source) {
  if (source.empty()) return nullptr;
  MemoryTexture& entry = memoryTextures_[source.key];
  // Stamped on every lookup, even when nothing is uploaded, so a picture still being drawn does
  // not age out.
  entry.lastUsed = frame_;
  // A surface redrawn in place keeps its pointer and size, so the version has to be compared as
  // well.
  const bool stale = !entry.texture || entry.surface != source.surface || entry.version != source.version ||
                     entry.width != source.surface->w || entry.height != source.surface->h;
  if (stale && !upload(entry, source)) return nullptr;
  return entry.texture;
}

bool SdlRenderBackend::upload(MemoryTexture& entry, const TextureSource& source) {
  // The surface is read, never changed; SDL's calls take it by non-const pointer.
  SDL_Surface* surface = const_cast<SDL_Surface*>(source.surface);
  // A surface already in this format is used as it is; any other is converted into a temporary
  // copy, which is freed below. The source's own surface is never freed here.
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Log::Error(std::string("An in-memory texture could not be converted for drawing: ") + SDL_GetError());
    return false;
  }
  // Same size: the pixels go into the texture made before; otherwise a new one replaces it.
  if (entry.texture && (entry.width != rgba->w || entry.height != rgba->h)) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  if (!entry.texture) {
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, rgba->w, rgba->h);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  bool ok = entry.texture != nullptr;
  if (ok) {
    // For a surface that needs locking, the pixels pointer is valid only between lock and unlock.
    const bool lock = SDL_MUSTLOCK(rgba);
    if (lock) SDL_LockSurface(rgba);
    ok = SDL_UpdateTexture(entry.texture, nullptr, rgba->pixels, rgba->pitch) == 0;
    if (lock) SDL_UnlockSurface(rgba);
  }
  if (!ok) Log::Error(std::string("An in-memory texture could not be uploaded: ") + SDL_GetError());
  entry.surface = source.surface;
  entry.version = source.version;
  entry.width = rgba->w;
  entry.height = rgba->h;
  if (rgba != surface) SDL_FreeSurface(rgba);
  return ok;
}

std::optional<Vector2> SdlRenderBackend::TextureSize(const std::string& path) {
  // Goes through the same cache as drawing, so asking for a size may load the file, and a later
  // draw reuses that texture.
  SDL_Texture* tex = texture(path);
  if (!tex) return std::nullopt;
  int w = 0, h = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::Submit(const std::vector<DrawCommand>& sorted) {
  ++frame_;
  std::vector<SDL_Vertex>& vertices = vertices_;
  for (const DrawCommand& c : sorted) {
    if (c.vertices.empty()) continue;
    if (c.clipped) {
      SDL_Rect clip{static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(c.clip.y)),
                    static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
      SDL_RenderSetClipRect(renderer_, &clip);
    } else {
      // The clip stays set on the renderer between draws, so an unclipped command must clear what
      // a clipped one before it left.
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    vertices.clear();
    vertices.reserve(c.vertices.size());
    for (const RenderVertex& v : c.vertices) {
      vertices.push_back({{v.position.x, v.position.y},
                          {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                          {v.uv.x, v.uv.y}});
    }
    // A picture in memory takes precedence over a path when a command carries both.
    SDL_Texture* tex = c.textureSource.empty() ? texture(c.texture) : texture(c.textureSource);
    // A picture that cannot be had is not drawn as a block of flat colour.
    if (!tex && (!c.textureSource.empty() || c.kind == DrawCommand::Kind::Text)) continue;
    // tex may still be null here for a command other than text that has no path or whose file
    // failed to load; it is then filled with its vertex colours alone. With no index list, each
    // three vertices in turn make one triangle.
    SDL_RenderGeometry(renderer_, tex, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Pictures that left the screen long ago (an atlas that is gone) free their textures.
  for (auto it = memoryTextures_.begin(); it != memoryTextures_.end();) {
    // An entry last used in frame 100 is kept through frame 700 and dropped in frame 701, when the
    // difference first exceeds 600.
    if (frame_ - it->second.lastUsed > k_UnusedFramesKept) {
      SDL_DestroyTexture(it->second.texture);
      // erase returns the next entry, so the iterator is advanced by hand only when nothing was
      // removed.
      it = memoryTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

bool SdlRenderBackend::SaveScreenshot(const std::string& path) {
  auto size = OutputSize();
  if (!size) return false;
  const int w = static_cast<int>(size->x), h = static_cast<int>(size->y);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // The pixels must be read before EndFrame presents, as the back buffer's contents are not
  // dependable afterwards. If reading fails, no file is written.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0 &&
            IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Error("Screenshot " + path + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

void SdlRenderBackend::EndFrame() { SDL_RenderPresent(renderer_); }

}  // namespace engine
