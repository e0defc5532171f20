#include "engine/render/RenderSystem.h"

#include <SDL_hints.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/WorldTextDrawer.h"
#include "engine/text/Text.h"

namespace engine {
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullRenderBackend>();
}

RenderSystem& RenderSystem::Install(Engine& engine, SDL_Window* window) {
  if (auto* existing = engine.GetSystem<RenderSystem>()) return *existing;
  std::unique_ptr<RenderBackend> backend;
  if (window) {
#if defined(__ANDROID__)
    // A phone has a GPU: SDL's accelerated renderer.
    backend = SdlRenderBackend::ForWindow(window);
#else
    // A desktop here has no GPU, and SDL's accelerated renderer would be Mesa's software
    // OpenGL (slow to start and large): our own rasterizer draws into the window, unless SDL's
    // hint names a renderer of SDL's to use instead.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && *driver) {
      backend = SdlRenderBackend::ForWindow(window);
    } else {
      backend = SoftwareRenderBackend::ForWindow(window);
      if (!backend) backend = SdlRenderBackend::ForWindow(window);
    }
#endif
    if (!backend) Log::Error("No renderer for the window; drawing is skipped");
  }
  if (!backend) backend = std::make_unique<NullRenderBackend>();
  return Install(engine, std::move(backend));
}

RenderSystem& RenderSystem::Install(Engine& engine, std::unique_ptr<RenderBackend> backend) {
  if (auto* existing = engine.GetSystem<RenderSystem>()) return *existing;
  SortingLayers::LoadDefault();
  return engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
}

void RenderSystem::AddTextOwner(std::function<bool(const GameObject&)> owns) {
  if (owns) textOwners_.push_back(std::move(owns));
}

void RenderSystem::ReleaseWindow() { backend_ = std::make_unique<NullRenderBackend>(); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

RenderSystem* RenderSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
}

std::optional<Vector2> RenderSystem::TextureSize(const std::string& path) {
  if (RenderSystem* system = Current()) return system->backend().TextureSize(path);
  return NullRenderBackend::ReadPngSize(path);
}

void RenderSystem::Draw() {
  const float dt = Time::deltaTime();
  const float unscaledDt = Time::unscaledDeltaTime();
  const bool draw = drawsThisFrame();

  // Gather first: simulation and visibility callbacks may change the objects.
  std::vector<Renderer*>& all = renderers_;
  std::vector<Text*>& texts = texts_;
  all.clear();
  texts.clear();
  const ObjectStore& objects = Engine::Current().objects();
  objects.ForEachComponentOfType<Renderer>([&](Renderer* r) {
    all.emplace_back(r);
    return false;
  });
  if (draw) {
    objects.ForEachComponentOfType<Text>([&](Text* t) {
      texts.emplace_back(t);
      return false;
    });
  }

  Camera* camera = Camera::main();
  const Vector3 cameraPosition = camera ? camera->transform().position() : Vector3{};
  const float size = camera ? camera->orthographicSize : 5.0f;
  int width = Screen::width();
  int height = Screen::height();
  if (auto output = backend_->OutputSize()) {
    width = static_cast<int>(output->x);
    height = static_cast<int>(output->y);
  }
  // The last frame's commands are done with: their room goes to this frame's, each to the one
  // made in the same turn (the same renderer, in a steady scene), so every buffer is already
  // the size it needs.
  const std::size_t base = spare_.size();
  const std::size_t last = sorted_.size();
  spare_.resize(base + last);
  const bool keyed = sortKeys_.size() == last;
  for (std::size_t k = 0; k < last; ++k) {
    const std::size_t made = keyed ? sortKeys_[k].index : k;
    spare_[base + (last - 1 - made)] = std::move(sorted_[k]);
  }
  sorted_.clear();
  sortKeys_.clear();
  std::vector<DrawCommand>& commands = commands_;
  commands.clear();
  RenderContext context(cameraPosition, size, width, height, *backend_, commands, &spare_);

  std::vector<std::pair<Ref<Renderer>, bool>>& seen = seen_;
  seen.clear();
  for (Renderer* r : all) {
    if (r->destroyRequested() || r->gameObject().destroyRequested()) continue;
    const bool drawn = r->enabled() && r->gameObject().activeInHierarchy();
    if (drawn) r->Simulate(dt, unscaledDt);
    bool visible = false;
    if (drawn) {
      // With nothing drawn, what the camera sees counts only where something watches it.
      if (!draw && !r->visibilityWatched()) {
        r->passOverVisibility();
        continue;
      }
      visible = r->VisibleIn(context.viewRect());
      if (visible && draw) r->Submit(context);
    }
    if (r->visibilityUnknown()) {
      r->settleVisibility(visible);
    } else if (visible != r->visibleAsReported()) {
      seen.emplace_back(Ref<Renderer>(r), visible);
    }
  }
  lastView_ = context.viewRect();
  hasDrawn_ = true;
  if (draw) {
    for (Text* t : texts) {
      if (t->destroyRequested() || !t->enabled() || t->gameObject().destroyRequested() ||
          !t->gameObject().activeInHierarchy()) {
        continue;
      }
      const GameObject& g = t->gameObject();
      if (std::any_of(textOwners_.begin(), textOwners_.end(), [&](const auto& owns) { return owns(g); })) continue;
      WorldTextDrawer::Append(*t, context, commands);
    }
    collecting_.Invoke(commands);
    // By layer, then order, ties in the order they came: a sort of small keys in place (a
    // stable sort of the commands themselves would take a buffer from the heap each frame).
    std::vector<SortKey>& keys = sortKeys_;
    keys.clear();
    for (std::size_t i = 0; i < commands.size(); ++i) keys.push_back({commands[i].layer, commands[i].order, i});
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.index < b.index;
    });
    for (const SortKey& key : keys) sorted_.push_back(std::move(commands[key.index]));
    commands.clear();

    backend_->BeginFrame(camera ? camera->backgroundColor : Color{0.07f, 0.08f, 0.11f, 1.0f});
    backend_->Submit(sorted_);
    if (screenshot_) {
      if (!backend_->SaveScreenshot(*screenshot_)) Log::Error("The screenshot " + *screenshot_ + " was not written");
      screenshot_.reset();
    }
    backend_->EndFrame();
  }

  all.clear();
  texts.clear();
  for (auto& [ref, visible] : seen) {
    if (Renderer* r = ref.get()) r->reportVisible(visible);
  }
}

}  // namespace engine
