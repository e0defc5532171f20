#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

class Engine;
class GameObject;
class Renderer;
class Text;

// Draws the frame after the camera phase: simulates particles and trails, culls against the
// main camera (reporting visibility changes), draws the Text components that no other facility
// owns in the world (see WorldTextDrawer), sorts by sorting layer then order (ties keep the
// hierarchy's order) and hands the commands to the backend, which presents them.
class RenderSystem : public EngineSystem {
 public:
  static constexpr int k_Order = 100;  // after the other systems' draw work

  // With a window: on a phone SDL's accelerated renderer; on a desktop our software rasterizer,
  // or SDL's renderer when SDL's render-driver hint names one. Without: the null backend.
  // Loads the sorting layers from content. Once per engine; later calls return the first.
  static RenderSystem& Install(Engine& engine, SDL_Window* windowOrNull);
  static RenderSystem& Install(Engine& engine, std::unique_ptr<RenderBackend> backend);
  // The running engine's render system, or none.
  static RenderSystem* Current();
  // Pixel size of a texture: through the running backend, else from the PNG's header.
  static std::optional<Vector2> TextureSize(const std::string& contentPath);

  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);

  int order() const override { return k_Order; }
  void Draw() override;

  // Written as a PNG of the window at the end of the next drawn frame; a failure is logged.
  void SaveScreenshot(std::string path) { screenshot_ = std::move(path); }
  // Drops the window's renderer (drawing goes to the null backend from now on). The window
  // runner calls this before it destroys the window, which the engine outlives.
  void ReleaseWindow();
  // Draws to this backend from the next frame on (an offscreen picture, say).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  // With no one to look (a headless run), a frame still simulates and culls, so what reacts to
  // being seen behaves the same, but builds and hands over no drawing. A screenshot asked for
  // draws its frame all the same.
  void SetSkipDrawing(bool skip) { skipDrawing_ = skip; }
  bool skipDrawing() const { return skipDrawing_; }
  // Whether this frame draws: not skipping, or a screenshot is due.
  bool drawsThisFrame() const { return !skipDrawing_ || screenshot_.has_value(); }
  // The camera's view (world units) of the last frame, drawn or not, once there was one.
  bool hasDrawn() const { return hasDrawn_; }
  Rect lastView() const { return lastView_; }
  // This frame's commands, sorted, as submitted.
  const std::vector<DrawCommand>& lastFrame() const { return sorted_; }
  // Other facilities (the UI) add their own commands here before the sort, each made by
  // NewCommand so that it reuses the room of one of the last frame's.
  Event<std::vector<DrawCommand>&>& collecting() { return collecting_; }
  DrawCommand& NewCommand(std::vector<DrawCommand>& commands) { return DrawCommand::AddTo(commands, &spare_); }
  // A facility that draws some Text components itself (the UI, those under a canvas) says which
  // objects are its own; their texts are not drawn in the world as well.
  void AddTextOwner(std::function<bool(const GameObject&)> owns);

 private:
  std::unique_ptr<RenderBackend> backend_;
  std::vector<DrawCommand> sorted_;
  std::optional<std::string> screenshot_;
  Event<std::vector<DrawCommand>&> collecting_;
  std::vector<std::function<bool(const GameObject&)>> textOwners_;
  bool skipDrawing_ = false;
  bool hasDrawn_ = false;
  Rect lastView_;
  // Kept from frame to frame so that a frame reuses their room.
  // Plain pointers, held only inside Draw: a destroy is deferred to the end of the frame, so
  // nothing gathered goes away before the drawing is done.
  std::vector<Renderer*> renderers_;
  std::vector<Text*> texts_;
  std::vector<std::pair<Ref<Renderer>, bool>> seen_;
  std::vector<DrawCommand> commands_;
  std::vector<DrawCommand> spare_;  // the last frame's commands, handed back for their room
  struct SortKey {
    int layer;
    int order;
    std::size_t index;
  };
  std::vector<SortKey> sortKeys_;
};

}  // namespace engine
