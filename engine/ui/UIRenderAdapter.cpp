/*
 * Subscribes to the renderer's collection step and, each time it runs, turns the UI's current draw
 * items into draw commands. The subscriptions reach the UI through a weakly held flag, so they do
 * nothing once the adapter is destroyed.
 */
#include "engine/ui/UIRenderAdapter.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Screen.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/UIDrawItem.h"
#include "engine/ui/UISystem.h"

namespace engine {

UIRenderAdapter::UIRenderAdapter(UISystem& owner) : alive_(std::make_shared<UISystem*>(&owner)) {}

UIRenderAdapter::~UIRenderAdapter() { *alive_ = nullptr; }

void UIRenderAdapter::Attach() {
  if (attached_) return;
  RenderSystem* render = RenderSystem::Current();
  if (!render) return;
  // Set only once a renderer is found, so earlier calls can be repeated, while later ones do not
  // subscribe twice.
  attached_ = true;
  std::weak_ptr<UISystem*> weak = alive_;
  // Never unsubscribed: the renderer and the UI leave with their engine, and the weak flag
  // keeps a late call harmless.
  render->collecting().Subscribe([weak](std::vector<DrawCommand>& commands) {
    auto flag = weak.lock();
    if (!flag || !*flag) return;
    Append((*flag)->drawItems(), commands);
  });
  render->AddTextOwner([weak](const GameObject& object) {
    auto flag = weak.lock();
    return flag && *flag && UISystem::RootCanvasOf(object) != nullptr;
  });
}

void UIRenderAdapter::Append(const std::vector<UIDrawItem>& items, std::vector<DrawCommand>& commands) {
  RenderSystem* render = RenderSystem::Current();
  Camera* camera = Camera::main();
  int order = 0;
  for (const UIDrawItem& item : items) {
    const bool glyphs = item.kind == UIDrawItem::Kind::Text;
    const auto* atlas = static_cast<const GlyphAtlas*>(item.atlas);
    // Glyphs without their atlas would draw as blocks of colour.
    if (glyphs && (!atlas || !atlas->surface())) continue;
    // World-space vertices need the camera and the renderer's backend for the conversion below, so
    // without either the item is passed over.
    if (item.worldSpace && (!camera || !render)) {
      ++order;  // its place in the order is kept, as if drawn
      continue;
    }
    DrawCommand& cmd = render ? render->NewCommand(commands) : commands.emplace_back();
    cmd.kind = glyphs ? DrawCommand::Kind::Text
                      : item.texture.empty() ? DrawCommand::Kind::Shape : DrawCommand::Kind::Sprite;
    if (glyphs) cmd.textureSource = {atlas, atlas->surface(), atlas->version()};
    cmd.objectName = item.objectName;
    cmd.layer = k_Layer;
    // Numbers follow list order, so later items get higher ones: items A, B, C become 0, 1, 2,
    // even if B is a world-space item passed over above.
    cmd.order = order++;
    cmd.texture = item.texture;
    cmd.color = item.color;
    cmd.clipped = item.clipped;
    cmd.clip = item.clip;
    cmd.vertices.assign(item.vertices.begin(), item.vertices.end());
    if (item.worldSpace) {
      // The context is used just for ToScreen; scratch is the command list its constructor takes.
      // The vertices converted are the command's copies, leaving the item in world units.
      std::vector<DrawCommand> scratch;
      RenderContext context(camera->transform().position(), camera->orthographicSize, Screen::width(), Screen::height(),
                            render->backend(), scratch);
      for (RenderVertex& v : cmd.vertices) v.position = context.ToScreen({v.position.x, v.position.y, 0.0f});
    }
  }
}

}  // namespace engine
