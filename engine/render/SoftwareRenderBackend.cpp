#include "engine/render/SoftwareRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/files/Paths.h"
#include "engine/render/PngHeader.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {
namespace {
constexpr int k_DefaultRefreshRate = 60;
}  // namespace

std::unique_ptr<SoftwareRenderBackend> SoftwareRenderBackend::ForWindow(SDL_Window* window) {
  if (!window) return nullptr;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning(std::string("PNG loading is not available: ") + IMG_GetError());
  // The window's own framebuffer, not one that SDL would put behind an OpenGL texture (which,
  // without a GPU, costs more than drawing the frame); SDL's hint still decides when set.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (!SDL_GetWindowSurface(window)) {
    Log::Error(std::string("The window has no surface to draw into: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SoftwareRenderBackend>(new SoftwareRenderBackend(window, 0));
}

SoftwareRenderBackend::SoftwareRenderBackend(SDL_Surface* target, int bands)
    : fixedSurface_(target), pool_(bands > 0 ? bands : RasterBandPool::DefaultBands()) {}

SoftwareRenderBackend::SoftwareRenderBackend(SDL_Window* window, int bands)
    : window_(window), pool_(bands > 0 ? bands : RasterBandPool::DefaultBands()) {}

SoftwareRenderBackend::~SoftwareRenderBackend() = default;

SDL_Surface* SoftwareRenderBackend::surface() const {
  // A window makes a new surface when its size changes, so it is asked every time.
  return window_ ? SDL_GetWindowSurface(window_) : fixedSurface_;
}

std::optional<Vector2> SoftwareRenderBackend::OutputSize() const {
  const SDL_Surface* s = surface();
  if (!s) return std::nullopt;
  return Vector2{static_cast<float>(s->w), static_cast<float>(s->h)};
}

void SoftwareRenderBackend::BeginFrame(Color clearColor) {
  clear_ = clearColor;
  submitted_ = false;
}

bool SoftwareRenderBackend::bindTarget() {
  bound_ = surface();
  target_ = {};
  if (!bound_ || !bound_->pixels || bound_->w <= 0 || bound_->h <= 0 || bound_->format->BytesPerPixel != 4) {
    if (bound_ && bound_->format->BytesPerPixel != 4) Log::Error("The software renderer draws only into 32-bit pictures");
    bound_ = nullptr;
    return false;
  }
  const Uint32 format = bound_->format->format;
  direct_ = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  swapRedBlue_ = format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
  locked_ = SDL_MUSTLOCK(bound_) && SDL_LockSurface(bound_) == 0;
  if (direct_) {
    target_ = {static_cast<std::uint32_t*>(bound_->pixels), bound_->w, bound_->h, bound_->pitch / 4};
  } else {
    buffer_.resize(static_cast<std::size_t>(bound_->w) * static_cast<std::size_t>(bound_->h));
    target_ = {buffer_.data(), bound_->w, bound_->h, bound_->w};
  }
  return true;
}

void SoftwareRenderBackend::releaseTarget() {
  if (!bound_) return;
  if (!direct_ && !swapRedBlue_) {
    SDL_ConvertPixels(target_.width, target_.height, SDL_PIXELFORMAT_ARGB8888, target_.pixels, target_.pitch * 4,
                      bound_->format->format, bound_->pixels, bound_->pitch);
  }
  if (locked_) SDL_UnlockSurface(bound_);
  locked_ = false;
  bound_ = nullptr;
}

const RasterTexture* SoftwareRenderBackend::texture(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = textures_.find(path);
  if (it != textures_.end()) return &it->second;
  if (missing_.count(path)) return nullptr;
  SDL_Surface* loaded = IMG_Load(Paths::ContentFile(path).c_str());
  if (!loaded) {
    Log::Error("Could not load the sprite texture " + path + ": " + IMG_GetError());
    missing_.insert(path);
    return nullptr;
  }
  RasterTexture picture;
  const bool ok = picture.Assign(loaded);
  SDL_FreeSurface(loaded);
  if (!ok) {
    Log::Error("Could not convert the sprite texture " + path + ": " + SDL_GetError());
    missing_.insert(path);
    return nullptr;
  }
  return &textures_.emplace(path, std::move(picture)).first->second;
}

const RasterTexture* SoftwareRenderBackend::texture(const TextureSource& source) {
  if (source.empty()) return nullptr;
  MemoryTexture& entry = memoryTextures_[source.key];
  entry.lastUsed = frame_;
  const bool stale = entry.surface != source.surface || entry.version != source.version ||
                     entry.width != source.surface->w || entry.height != source.surface->h;
  if (stale) {
    entry.usable = entry.picture.Assign(source.surface);
    if (!entry.usable) Log::Error(std::string("An in-memory texture could not be converted for drawing: ") + SDL_GetError());
    entry.surface = source.surface;
    entry.version = source.version;
    entry.width = source.surface->w;
    entry.height = source.surface->h;
  }
  return entry.usable ? &entry.picture : nullptr;
}

std::optional<Vector2> SoftwareRenderBackend::TextureSize(const std::string& path) {
  if (path.empty() || missing_.count(path)) return std::nullopt;
  if (auto it = textures_.find(path); it != textures_.end())
    return Vector2{static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
  // A sheet laid out now may never be drawn (the achievement icons in a level): its size comes
  // from the file's header, and its pixels load when first drawn.
  if (auto it = sizes_.find(path); it != sizes_.end()) return it->second;
  if (std::optional<Vector2> size = PngHeader::Size(Paths::ContentFile(path))) return sizes_[path] = *size;
  const RasterTexture* tex = texture(path);
  if (!tex) return std::nullopt;
  return Vector2{static_cast<float>(tex->width), static_cast<float>(tex->height)};
}

void SoftwareRenderBackend::Submit(const std::vector<DrawCommand>& sorted) {
  ++frame_;
  submitted_ = true;
  items_.clear();
  if (bindTarget()) {
    for (const DrawCommand& c : sorted) {
      if (c.vertices.empty() || SoftwareRasterizer::Invisible(c)) continue;
      const RasterTexture* tex = c.textureSource.empty() ? texture(c.texture) : texture(c.textureSource);
      // A picture that cannot be had is not drawn as a block of flat colour.
      if (!tex && (!c.textureSource.empty() || c.kind == DrawCommand::Kind::Text)) continue;
      const RasterRect clip = SoftwareRasterizer::ClipOf(c, target_.width, target_.height);
      if (clip.empty()) continue;
      items_.push_back({&c, tex, clip});
    }
    pool_.Run(&SoftwareRenderBackend::drawBand, this);
    releaseTarget();
  }
  // Pictures that left the screen long ago (an atlas that is gone) free their room.
  for (auto it = memoryTextures_.begin(); it != memoryTextures_.end();) {
    if (frame_ - it->second.lastUsed > k_UnusedFramesKept) {
      it = memoryTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SoftwareRenderBackend::drawBand(void* self, int band) {
  auto& b = *static_cast<SoftwareRenderBackend*>(self);
  const RasterTarget& t = b.target_;
  // Each thread takes every so many strips of rows rather than one block, so that a frame whose
  // work lies in its lower half (the ground) still keeps every thread busy.
  const int threads = b.pool_.Bands();
  const int strips = threads * k_StripsPerThread;
  for (int strip = band; strip < strips; strip += threads) {
    const RasterRect rows{0, t.height * strip / strips, t.width, t.height * (strip + 1) / strips};
    if (rows.empty()) continue;
    SoftwareRasterizer::Fill(t, rows, b.clear_);
    for (const Item& item : b.items_) {
      const RasterRect clip = item.clip.Intersect(rows);
      if (!clip.empty()) SoftwareRasterizer::Draw(t, *item.command, item.texture, clip);
    }
    if (!b.swapRedBlue_) continue;
    for (int y = rows.y0; y < rows.y1; ++y) {
      const std::uint32_t* from = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(b.bound_->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * b.bound_->pitch);
      for (int x = 0; x < t.width; ++x) {
        const std::uint32_t p = from[x];
        to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
      }
    }
  }
}

bool SoftwareRenderBackend::SaveScreenshot(const std::string& path) {
  if (!submitted_ || !target_.pixels) return false;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(target_.pixels, target_.width, target_.height, 32,
                                                            target_.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return false;
  const bool ok = IMG_SavePNG(picture, path.c_str()) == 0;
  if (!ok) Log::Error("Screenshot " + path + ": " + SDL_GetError());
  SDL_FreeSurface(picture);
  return ok;
}

void SoftwareRenderBackend::EndFrame() {
  if (!submitted_) {
    static const std::vector<DrawCommand> nothing;
    Submit(nothing);
  }
  if (!window_) return;
  // A window with no picture this frame (minimised to nothing) is only paced.
  if (target_.pixels && SDL_UpdateWindowSurface(window_) != 0 && !updateFailed_) {
    Log::Warning(std::string("The window was not updated: ") + SDL_GetError());
    updateFailed_ = true;
  }
  pace();
}

void SoftwareRenderBackend::pace() {
  // As a present that waits for the display: nothing limits the frame otherwise, and a window
  // would spin at thousands of frames a second. A late frame is not made up for.
  int rate = k_DefaultRefreshRate;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
  const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
  const auto now = std::chrono::steady_clock::now();
  if (now < nextPresent_) {
    std::this_thread::sleep_until(nextPresent_);
    nextPresent_ += interval;
  } else {
    nextPresent_ = now + interval;
  }
}

}  // namespace engine
