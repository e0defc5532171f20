#include "engine/ui/UISystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/DynamicCastCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/SpriteGlyph.h"
#include "engine/text/Text.h"
#include "engine/text/TextStyleSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRenderAdapter.h"

namespace engine {
namespace {

// Canvas space to output space: screen pixels (y down) for screen-space canvases, world units
// as they are for world-space ones.
struct OutputMap {
  bool world = false;
  float scale = 1.0f;
  float screenHeight = 0.0f;
  Vector2 operator()(Vector2 c) const { return world ? c : Vector2{c.x * scale, screenHeight - c.y * scale}; }
};

// The main camera's view of world space in screen pixels (y down); none without a camera.
bool cameraView(Vector2& cameraPosition, float& pixelsPerUnit) {
  Camera* camera = Camera::main();
  if (!camera) return false;
  const Vector3 p = camera->transform().position();
  cameraPosition = {p.x, p.y};
  const float size = camera->orthographicSize > 0.0f ? camera->orthographicSize : 5.0f;
  pixelsPerUnit = static_cast<float>(std::max(1, Screen::height())) / (2.0f * size);
  return true;
}

bool worldToScreen(Vector2 world, Vector2& screen) {
  Vector2 cam;
  float ppu = 0.0f;
  if (!cameraView(cam, ppu)) return false;
  screen = {(world.x - cam.x) * ppu + static_cast<float>(Screen::width()) * 0.5f,
            static_cast<float>(Screen::height()) * 0.5f - (world.y - cam.y) * ppu};
  return true;
}

bool screenToWorld(Vector2 screen, Vector2& world) {
  Vector2 cam;
  float ppu = 0.0f;
  if (!cameraView(cam, ppu)) return false;
  world = {cam.x + (screen.x - static_cast<float>(Screen::width()) * 0.5f) / ppu,
           cam.y + (static_cast<float>(Screen::height()) * 0.5f - screen.y) / ppu};
  return true;
}

OutputMap outputFor(const Canvas& canvas) {
  OutputMap m;
  m.world = canvas.renderMode == Canvas::RenderMode::WorldSpace;
  m.scale = canvas.scaleFactor();
  m.screenHeight = static_cast<float>(Screen::height());
  return m;
}

struct WalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks = true;
  std::optional<Rect> clip;  // output space
};

Rect boundsOf(const std::array<Vector2, 4>& points) {
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const Vector2& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void applyGroup(const CanvasGroup& group, WalkState& state) {
  if (group.destroyRequested() || !group.enabled()) return;
  if (group.ignoreParentGroups) {
    state.alpha = group.alpha;
    state.interactable = group.interactable;
    state.blocks = group.blocksRaycasts;
  } else {
    state.alpha *= group.alpha;
    state.interactable = state.interactable && group.interactable;
    state.blocks = state.blocks && group.blocksRaycasts;
  }
}

void applyMask(const RectMask2D* mask, const RectTransform* rt, WalkState& state, const OutputMap& map) {
  if (mask && mask->enabled() && rt) {
    auto corners = rt->CanvasCorners();
    for (Vector2& p : corners) p = map(p);
    const Rect area = boundsOf(corners);
    state.clip = state.clip ? intersect(*state.clip, area) : area;
  }
}

WalkState enter(const GameObject& g, const RectTransform* rt, WalkState state, const OutputMap& map) {
  // Straight over the components: this runs for every node of every canvas every frame.
  for (const auto& component : g.components()) {
    if (auto* group = DynamicCastCache::Cast<CanvasGroup>(component.get())) applyGroup(*group, state);
  }
  applyMask(g.GetComponent<RectMask2D>(), rt, state, map);
  return state;
}

// A component found when a plan was made, unless it is going away this frame: then what a
// lookup finds now (another of its kind, or none).
template <class T>
T* StillThere(T* found, const GameObject& g) {
  return !found || !found->destroyRequested() ? found : g.GetComponent<T>();
}

// The deepest tree a plan walks with its states on the stack; a deeper one is walked as a tree.
constexpr std::uint32_t k_MaxPlanLevels = 64;

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Emits quads in a rect's local space through its canvas map.
struct QuadWriter {
  const RectTransform& rect;
  const OutputMap& map;
  std::vector<RenderVertex>& out;
  Color color;
  // Local corners (min, max) and uvs (left, top, right, bottom; y down).
  void Quad(Vector2 mn, Vector2 mx, float u0, float vTop, float u1, float vBottom) const {
    if (mx.x - mn.x <= 0.0f || mx.y - mn.y <= 0.0f) return;
    const UIMatrix& m = rect.localToCanvas();
    const RenderVertex bl{map(m.MultiplyPoint({mn.x, mn.y})), color, {u0, vBottom}};
    const RenderVertex tl{map(m.MultiplyPoint({mn.x, mx.y})), color, {u0, vTop}};
    const RenderVertex tr{map(m.MultiplyPoint({mx.x, mx.y})), color, {u1, vTop}};
    const RenderVertex br{map(m.MultiplyPoint({mx.x, mn.y})), color, {u1, vBottom}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
  }
};

// The sprite's place in its file as uvs, and the file's size (zero when unknown).
struct SpriteUv {
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  Vector2 texture;
  Vector2 pixels;  // the sprite's own size in pixels
};

SpriteUv uvOf(const Sprite& sprite) {
  SpriteUv uv;
  if (sprite.empty()) return uv;
  if (auto size = RenderSystem::TextureSize(sprite.path)) uv.texture = *size;
  uv.pixels = sprite.rect.width > 0.0f ? sprite.rect.size() : uv.texture;
  if (sprite.rect.width > 0.0f && uv.texture.x > 0.0f && uv.texture.y > 0.0f) {
    uv.u0 = sprite.rect.x / uv.texture.x;
    uv.v0 = sprite.rect.y / uv.texture.y;
    uv.u1 = (sprite.rect.x + sprite.rect.width) / uv.texture.x;
    uv.v1 = (sprite.rect.y + sprite.rect.height) / uv.texture.y;
  }
  return uv;
}

void emitImage(const Image& image, const QuadWriter& w) {
  Rect r = w.rect.rect();
  const SpriteUv uv = uvOf(image.sprite);
  if (image.preserveAspect && image.type != Image::Type::Sliced && uv.pixels.x > 0.0f && uv.pixels.y > 0.0f &&
      r.width > 0.0f && r.height > 0.0f) {
    const float aspect = uv.pixels.x / uv.pixels.y;
    const Vector2 p = w.rect.pivot;
    if (r.width / r.height > aspect) {
      const float nw = r.height * aspect;
      r.x += (r.width - nw) * p.x;
      r.width = nw;
    } else {
      const float nh = r.width / aspect;
      r.y += (r.height - nh) * p.y;
      r.height = nh;
    }
  }
  const Vector2 mn{r.x, r.y};
  const Vector2 mx{r.x + r.width, r.y + r.height};
  switch (image.type) {
    case Image::Type::Simple:
      w.Quad(mn, mx, uv.u0, uv.v0, uv.u1, uv.v1);
      return;
    case Image::Type::Filled: {
      const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
      if (f <= 0.0f) return;
      Vector2 a = mn, b = mx;
      float u0 = uv.u0, u1 = uv.u1, vt = uv.v0, vb = uv.v1;
      const bool fromEnd = image.fillOrigin == Image::FillOrigin::RightOrTop;
      if (image.fillMethod == Image::FillMethod::Horizontal) {
        const float wdt = r.width * f, du = (uv.u1 - uv.u0) * f;
        if (fromEnd) { a.x = mx.x - wdt; u0 = uv.u1 - du; } else { b.x = mn.x + wdt; u1 = uv.u0 + du; }
      } else {
        const float hgt = r.height * f, dv = (uv.v1 - uv.v0) * f;
        if (fromEnd) { a.y = mx.y - hgt; vb = uv.v0 + dv; } else { b.y = mn.y + hgt; vt = uv.v1 - dv; }
      }
      w.Quad(a, b, u0, vt, u1, vb);
      return;
    }
    case Image::Type::Sliced: {
      const Sprite& s = image.sprite;
      const float k = s.pixelsPerUnit > 0.0f ? 100.0f / s.pixelsPerUnit : 1.0f;
      float left = s.borderLeft * k, right = s.borderRight * k, bottom = s.borderBottom * k, top = s.borderTop * k;
      // Borders wider than the rectangle shrink together rather than overlap.
      if (left + right > r.width && left + right > 0.0f) { const float f = r.width / (left + right); left *= f; right *= f; }
      if (bottom + top > r.height && bottom + top > 0.0f) { const float f = r.height / (bottom + top); bottom *= f; top *= f; }
      const float xs[4] = {mn.x, mn.x + left, mx.x - right, mx.x};
      const float ys[4] = {mn.y, mn.y + bottom, mx.y - top, mx.y};
      const float tw = uv.texture.x > 0.0f ? uv.texture.x : 1.0f, th = uv.texture.y > 0.0f ? uv.texture.y : 1.0f;
      const bool known = uv.texture.x > 0.0f && uv.texture.y > 0.0f;
      const float us[4] = {uv.u0, known ? uv.u0 + s.borderLeft / tw : uv.u0, known ? uv.u1 - s.borderRight / tw : uv.u1, uv.u1};
      const float vs[4] = {uv.v1, known ? uv.v1 - s.borderBottom / th : uv.v1, known ? uv.v0 + s.borderTop / th : uv.v0, uv.v0};
      for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
          w.Quad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, us[ix], vs[iy + 1], us[ix + 1], vs[iy]);
        }
      }
      return;
    }
  }
}

// What a frame's draw walk reuses: the last frame's items handed back, and a mesh buffer.
struct DrawScratch {
  std::vector<UIDrawItem>& spare;
  std::vector<Graphic::MeshVertex>& mesh;
};

// The fields one node's items share.
struct ItemLook {
  explicit ItemLook(const std::string& objectName) : name(objectName) {}
  const std::string& name;
  bool worldSpace = false;
  int canvasOrder = 0;
  Color color;
  bool clipped = false;
  Rect clip;
};

UIDrawItem& newItem(std::vector<UIDrawItem>& out, DrawScratch& scratch, const ItemLook& look, UIDrawItem::Kind kind) {
  UIDrawItem& item = UIDrawItem::AddTo(out, scratch.spare);
  item.kind = kind;
  item.objectName = look.name;
  item.worldSpace = look.worldSpace;
  item.canvasOrder = look.canvasOrder;
  item.color = look.color;
  item.clipped = look.clipped;
  item.clip = look.clip;
  return item;
}

// Behind each run of characters in a style with a background (on one line, one after the
// other), the style's picture, sliced so that its border keeps its size whatever the run's width.
void emitStyleBackgrounds(const std::vector<CharacterInfo>& characters, const Rect& r, const UIMatrix& m,
                          const OutputMap& map, const ItemLook& like, DrawScratch& scratch, std::vector<UIDrawItem>& out) {
  std::size_t i = 0;
  while (i < characters.size()) {
    const CharacterInfo& first = characters[i];
    const TextStyleSheet::Style* style = first.style.empty() ? nullptr : TextStyleSheet::Find(first.style);
    if (!style || style->background.empty()) {
      ++i;
      continue;
    }
    float x0 = first.origin, x1 = first.xAdvance;  // xAdvance: where the pen stands after it
    float size = first.pointSize;
    const float baseline = first.baseline;
    std::size_t j = i + 1;
    for (; j < characters.size(); ++j) {
      const CharacterInfo& ch = characters[j];
      if (ch.style != first.style || ch.lineNumber != first.lineNumber) break;
      x0 = std::min(x0, ch.origin);
      x1 = std::max(x1, ch.xAdvance);
      size = std::max(size, ch.pointSize);
    }
    i = j;
    const float pad = style->paddingEms * size;
    const float left = x0 - pad, right = x1 + pad;
    const float bottom = baseline - 0.32f * size, top = baseline + 0.92f * size;
    const float border = std::min({style->borderEms * size, (right - left) * 0.5f, (top - bottom) * 0.5f});
    const float bu = style->borderUv;
    const float xs[4] = {left, left + border, right - border, right};
    const float ys[4] = {bottom, bottom + border, top - border, top};
    const float us[4] = {0.0f, bu, 1.0f - bu, 1.0f};
    const float vs[4] = {1.0f, 1.0f - bu, bu, 0.0f};  // v runs down the picture
    UIDrawItem& item = newItem(out, scratch, like, UIDrawItem::Kind::Rect);
    item.texture = style->background;
    auto corner = [&](int ix, int iy) {
      RenderVertex v;
      v.position = map(m.MultiplyPoint({r.x + xs[ix], r.y + ys[iy]}));
      v.color = like.color;
      v.uv = {us[ix], vs[iy]};
      return v;
    };
    for (int iy = 0; iy < 3; ++iy) {
      for (int ix = 0; ix < 3; ++ix) {
        const RenderVertex bl = corner(ix, iy), tl = corner(ix, iy + 1), tr = corner(ix + 1, iy + 1), br = corner(ix + 1, iy);
        item.vertices.insert(item.vertices.end(), {bl, tl, tr, bl, tr, br});
      }
    }
  }
}

// The text's backgrounds, then its glyphs, then its inline sprites, each straight into out.
void emitText(Text& text, const RectTransform& rt, const OutputMap& map, const WalkState& state, const Canvas& canvas,
              const std::string& name, DrawScratch& scratch, std::vector<UIDrawItem>& out) {
  text.SetRectSize(rt.size());
  // Laying out first: the glyphs it places are what the atlas then holds.
  const std::vector<CharacterInfo>& characters = text.characters();
  const GlyphAtlas* atlas = text.atlas();
  const Rect r = rt.rect();
  const UIMatrix& m = rt.localToCanvas();
  ItemLook look(name);
  look.worldSpace = map.world;
  look.canvasOrder = canvas.sortingOrder;
  look.color = Color::white().WithAlpha(state.alpha);
  look.clipped = state.clip.has_value();
  if (state.clip) look.clip = *state.clip;
  const float aw = atlas && atlas->width() > 0 ? static_cast<float>(atlas->width()) : 1.0f;
  const float ah = atlas && atlas->height() > 0 ? static_cast<float>(atlas->height()) : 1.0f;
  emitStyleBackgrounds(characters, r, m, map, look, scratch, out);
  const std::size_t glyphsAt = out.size();
  newItem(out, scratch, look, UIDrawItem::Kind::Text).atlas = atlas;
  const std::string* lastStyle = nullptr;
  const TextStyleSheet::Style* style = nullptr;
  for (const CharacterInfo& ch : characters) {
    if (!ch.isVisible) continue;
    Color c = ch.color;
    if (!ch.style.empty()) {
      if (!lastStyle || *lastStyle != ch.style) style = TextStyleSheet::Find(ch.style);
      lastStyle = &ch.style;
      if (style && style->color) c = Color{style->color->r, style->color->g, style->color->b, c.a * style->color->a};
    }
    c.a *= state.alpha;
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      v[i].position = map(m.MultiplyPoint({r.x + ch.vertices[k].x, r.y + ch.vertices[k].y}));
      v[i].color = c;
      v[i].uv = ch.sprite ? Vector2{i < 2 ? 0.0f : 1.0f, (i == 0 || i == 3) ? 1.0f : 0.0f}
                          : Vector2{ch.uvs[k].x / aw, ch.uvs[k].y / ah};
    }
    std::vector<RenderVertex>* target = &out[glyphsAt].vertices;
    if (ch.sprite) {
      UIDrawItem& item = newItem(out, scratch, look, UIDrawItem::Kind::Rect);
      item.texture = ch.sprite->sprite;
      target = &item.vertices;
    }
    target->insert(target->end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  }
  if (out[glyphsAt].vertices.empty()) {
    // No glyphs after all: the item goes back, the sprites after it keep their order.
    std::rotate(out.begin() + static_cast<std::ptrdiff_t>(glyphsAt), out.begin() + static_cast<std::ptrdiff_t>(glyphsAt) + 1,
                out.end());
    UIDrawItem::GiveBack(out, scratch.spare);
  }
}

void drawNode(GameObject& g, WalkState state, const OutputMap& map, const Canvas& canvas, DrawScratch& scratch,
              std::vector<UIDrawItem>& out) {
  if (!g.activeInHierarchy() || g.destroyRequested()) return;
  RectTransform* rt = g.GetComponent<RectTransform>();
  if (!rt) return;
  state = enter(g, rt, state, map);
  Graphic* graphic = g.GetComponent<Graphic>();
  if (graphic && graphic->enabled()) {
    ItemLook look(g.name);
    look.worldSpace = map.world;
    look.canvasOrder = canvas.sortingOrder;
    Color c = multiply(graphic->color, graphic->tint());
    c.a *= state.alpha;
    look.color = c;
    look.clipped = state.clip.has_value();
    if (state.clip) look.clip = *state.clip;
    UIDrawItem& item = newItem(out, scratch, look, UIDrawItem::Kind::Rect);
    const QuadWriter writer{*rt, map, item.vertices, c};
    std::vector<Graphic::MeshVertex>& mesh = scratch.mesh;
    mesh.clear();
    if (auto* image = dynamic_cast<Image*>(graphic)) {
      if (!image->sprite.empty()) item.texture = image->sprite.path;
      emitImage(*image, writer);
    } else if (graphic->FillMesh(mesh)) {
      const UIMatrix& m = rt->localToCanvas();
      for (const Graphic::MeshVertex& v : mesh) {
        item.vertices.push_back(RenderVertex{map(m.MultiplyPoint(v.position)), multiply(c, v.color), {0.0f, 0.0f}});
      }
    } else {
      const Rect r = rt->rect();
      writer.Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    if (item.vertices.empty()) UIDrawItem::GiveBack(out, scratch.spare);
  }
  Text* text = g.GetComponent<Text>();
  if (text && text->enabled()) emitText(*text, *rt, map, state, canvas, g.name, scratch, out);
  for (Transform* child : g.transform().children()) drawNode(child->gameObject(), state, map, canvas, scratch, out);
}

// A screen point in a rect's space, the rect's root canvas known.
bool screenToLocalUnder(const RectTransform& rect, const Canvas& root, Vector2 screenPoint, Vector2& local) {
  if (root.renderMode == Canvas::RenderMode::WorldSpace) {
    Vector2 world;
    if (!screenToWorld(screenPoint, world)) return false;
    local = rect.localToCanvas().Inverse().MultiplyPoint(world);
    return true;
  }
  const float sf = root.scaleFactor();
  const Vector2 c{screenPoint.x / sf, (static_cast<float>(Screen::height()) - screenPoint.y) / sf};
  local = rect.localToCanvas().Inverse().MultiplyPoint(c);
  return true;
}

// The walk starts at the root, so the search up the parents for it is not made at every node.
bool containsScreenPoint(const RectTransform& rect, const Canvas& root, Vector2 screenPoint) {
  Vector2 local;
  return screenToLocalUnder(rect, root, screenPoint, local) && rect.rect().Contains(local);
}

void raycastNode(GameObject& g, WalkState state, const OutputMap& map, const Canvas& canvas, Vector2 point,
                 Vector2 outputPoint, int& depth, std::vector<RaycastResult>& out) {
  if (!g.activeInHierarchy() || g.destroyRequested()) return;
  RectTransform* rt = g.GetComponent<RectTransform>();
  if (!rt) return;
  state = enter(g, rt, state, map);
  ++depth;
  Graphic* graphic = g.GetComponent<Graphic>();
  // A page faded out to nothing takes no pointers: an invisible page left over a visible one
  // would otherwise swallow every tap meant for the buttons below it.
  if (graphic && graphic->enabled() && graphic->raycastTarget && state.blocks && state.alpha > 0.0f &&
      (!state.clip || state.clip->Contains(outputPoint)) &&
      containsScreenPoint(*rt, canvas, point)) {
    out.push_back({&g, graphic, canvas.sortingOrder, depth, map.world});
  }
  for (Transform* child : g.transform().children()) {
    raycastNode(child->gameObject(), state, map, canvas, point, outputPoint, depth, out);
  }
}

void layoutNode(RectTransform& node) {
  if (auto* group = node.gameObject().GetComponent<LayoutGroup>(); group && group->enabled()) group->ArrangeChildren();
  for (Transform* child : node.gameObject().transform().children()) {
    RectTransform* crt = child->gameObject().GetComponent<RectTransform>();
    if (!crt) continue;
    crt->Recalculate(node.rect(), node.localToCanvas());
    if (auto* fitter = child->gameObject().GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
      fitter->Fit();
      crt->Recalculate(node.rect(), node.localToCanvas());
    }
    layoutNode(*crt);
  }
}

UISystem* g_ui = nullptr;

}  // namespace

UISystem::UISystem() : events_(*this), adapter_(std::make_unique<UIRenderAdapter>(*this)) {}

UISystem::~UISystem() {
  if (g_ui == this) g_ui = nullptr;
}

UISystem& UISystem::Install(Engine& engine) {
  if (UISystem* existing = engine.GetSystem<UISystem>()) return *existing;
  return engine.AddSystem(std::make_unique<UISystem>());
}

UISystem* UISystem::Get() { return Engine::HasCurrent() ? Engine::Current().GetSystem<UISystem>() : nullptr; }

void UISystem::PollInput() {
  Layout();
  events_.Process(Time::unscaledDeltaTime());
}

void UISystem::Draw() {
  Layout();
  World::FindObjectsOfType<Selectable>(selectables_);
  for (Selectable* s : selectables_) s->RefreshState();
  // The last frame's items go back for their room, the first of them on top, so that each new
  // item takes the room of the one made in the same turn last frame.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) spareItems_.push_back(std::move(*it));
  items_.clear();
  // Nothing to draw into (a headless run): the state is kept up, the drawing is not built.
  if (const RenderSystem* render = RenderSystem::Current(); render && !render->drawsThisFrame()) return;
  CollectDrawItems(items_);
  adapter_->Attach();
}

void UISystem::rootCanvases(std::vector<Canvas*>& roots) const {
  roots.clear();
  // Each active object's first canvas, when it is an enabled root.
  const GameObject* last = nullptr;
  Engine::Current().objects().ForEachComponentOfType<Canvas>([&](Canvas* c) {
    if (c->destroyRequested()) return false;
    const GameObject& g = c->gameObject();
    if (&g == last) return false;
    last = &g;
    if (g.destroyRequested() || !g.activeInHierarchy()) return false;
    if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    return false;
  });
  // By sort order, ties in hierarchy order: an insertion sort, stable and with no buffer of its
  // own (there are a handful of canvases).
  for (std::size_t i = 1; i < roots.size(); ++i) {
    Canvas* moving = roots[i];
    std::size_t j = i;
    for (; j > 0 && moving->sortingOrder < roots[j - 1]->sortingOrder; --j) roots[j] = roots[j - 1];
    roots[j] = moving;
  }
}

void UISystem::Layout() {
  rootCanvases(layoutRoots_);
  for (Canvas* canvas : layoutRoots_) layoutCanvas(*canvas);
}

void UISystem::layoutCanvas(Canvas& canvas) {
  GameObject& g = canvas.gameObject();
  RectTransform* rt = g.GetComponent<RectTransform>();
  if (!rt) rt = g.AddComponent<RectTransform>();
  if (canvas.renderMode == Canvas::RenderMode::WorldSpace) {
    const Transform& t = g.transform();
    const Vector3 p = t.position();
    const Vector3 s = t.lossyScale();
    rt->RecalculateAsRoot(rt->sizeDelta, UIMatrix::TRS({p.x, p.y}, t.rotation(), {s.x, s.y}));
  } else {
    const float sf = canvas.scaleFactor();
    const Vector2 size{static_cast<float>(Screen::width()) / sf, static_cast<float>(Screen::height()) / sf};
    rt->sizeDelta = size;
    rt->RecalculateAsRoot(size, UIMatrix::Translation({rt->pivot.x * size.x, rt->pivot.y * size.y}));
  }
  const ObjectStore& objects = Engine::Current().objects();
  const std::uint64_t version = objects.hierarchyVersion();
  LayoutPlan& plan = layoutPlanFor(canvas, *rt);
  const std::vector<LayoutStep>& steps = plan.steps;
  const Rect rootRect = rt->rect();
  const UIMatrix& rootToCanvas = rt->localToCanvas();
  const bool rootMoved = rootRect != plan.rootRect || rootToCanvas != plan.rootToCanvas;
  const bool hiddenToo = !plan.hiddenLaidOut || rootMoved;
  plan.hiddenLaidOut = true;
  plan.rootRect = rootRect;
  plan.rootToCanvas = rootToCanvas;
  // The same work as a walk of the tree, parents first: each rectangle inside its parent's, its
  // fitter between two passes, then its group arranging its children before they are laid out.
  for (std::size_t i = 0; i < steps.size();) {
    const LayoutStep& step = steps[i];
    RectTransform& node = *step.rect;
    if (i > 0) {
      // Most frames a hidden one is passed over with all below it (most of a canvas is screens
      // not shown), as is one going away this frame, always.
      if ((!hiddenToo && !step.object->activeInHierarchy()) || node.destroyRequested()) {
        i = step.end;
        continue;
      }
      const RectTransform& parent = *steps[step.parent].rect;
      node.Recalculate(parent.rect(), parent.localToCanvas());
      if (step.fitter && !step.fitter->destroyRequested() && step.fitter->enabled()) {
        step.fitter->Fit();
        node.Recalculate(parent.rect(), parent.localToCanvas());
      }
    }
    if (step.group && !step.group->destroyRequested() && step.group->enabled()) step.group->ArrangeChildren();
    if (objects.hierarchyVersion() != version) {
      // Something changed the tree while it was laid out: the plan no longer matches it, so the
      // tree itself is walked, as it stands now.
      layoutNode(*rt);
      return;
    }
    ++i;
  }
}

UISystem::LayoutPlan& UISystem::layoutPlanFor(const Canvas& canvas, RectTransform& root) {
  const std::uint64_t version = Engine::Current().objects().hierarchyVersion();
  if (layoutPlansVersion_ != version) {
    layoutPlans_.clear();
    layoutPlansVersion_ = version;
  }
  for (LayoutPlan& plan : layoutPlans_) {
    if (plan.canvas == &canvas && !plan.steps.empty() && plan.steps.front().rect == &root) return plan;
  }
  LayoutPlan& plan = layoutPlans_.emplace_back();
  plan.canvas = &canvas;
  std::vector<LayoutStep>& steps = plan.steps;
  const auto add = [&steps](auto& self, RectTransform& rect, std::size_t parent) -> void {
    const std::size_t index = steps.size();
    GameObject& g = rect.gameObject();
    steps.push_back({&rect, &g, g.GetComponent<LayoutGroup>(), g.GetComponent<ContentSizeFitter>(), parent, 0});
    for (Transform* child : g.transform().children()) {
      if (RectTransform* crt = child->gameObject().GetComponent<RectTransform>()) self(self, *crt, index);
    }
    steps[index].end = steps.size();
  };
  add(add, root, 0);
  // The root is laid out by its canvas; its fitter, if any, has no parent to fit in.
  steps.front().fitter = nullptr;
  return plan;
}

void UISystem::CollectDrawItems(std::vector<UIDrawItem>& out) {
  rootCanvases(drawRoots_);
  DrawScratch scratch{spareItems_, meshScratch_};
  for (Canvas* canvas : drawRoots_) drawNode(canvas->gameObject(), WalkState{}, outputFor(*canvas), *canvas, scratch, out);
}

namespace {
// Overlays lie above the world, then the sort order decides, then the drawing order.
bool Above(const RaycastResult& a, const RaycastResult& b) {
  if (a.worldSpace != b.worldSpace) return !a.worldSpace;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return a.depth > b.depth;
}
}  // namespace

void UISystem::raycastInto(Vector2 screenPoint, std::vector<Canvas*>& roots, std::vector<RaycastResult>& hits) const {
  hits.clear();
  int depth = 0;
  rootCanvases(roots);
  for (Canvas* canvas : roots) {
    Vector2 outputPoint = screenPoint;
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace && !screenToWorld(screenPoint, outputPoint)) continue;
    const OutputMap map = outputFor(*canvas);
    const RaycastPlan& plan = raycastPlanFor(*canvas);
    const std::vector<RaycastStep>& steps = plan.steps;
    if (steps.empty()) {
      raycastNode(canvas->gameObject(), WalkState{}, map, *canvas, screenPoint, outputPoint, depth, hits);
      continue;
    }
    // The same walk as raycastNode's, over the plan: each step's state is its parent's, the
    // last one entered a level up, taken through its own groups and mask.
    WalkState states[k_MaxPlanLevels + 1];
    for (std::size_t i = 0; i < steps.size();) {
      const RaycastStep& step = steps[i];
      GameObject& g = *step.object;
      RectTransform* rt = g.activeInHierarchy() && !g.destroyRequested() ? StillThere(step.rect, g) : nullptr;
      if (!rt) {
        i = step.end;
        continue;
      }
      WalkState state = step.level == 0 ? WalkState{} : states[step.level - 1];
      for (std::uint32_t k = step.groupsBegin; k < step.groupsEnd; ++k) applyGroup(*plan.groups[k], state);
      applyMask(StillThere(step.mask, g), rt, state, map);
      ++depth;
      Graphic* graphic = StillThere(step.graphic, g);
      if (graphic && graphic->enabled() && graphic->raycastTarget && state.blocks && state.alpha > 0.0f &&
          (!state.clip || state.clip->Contains(outputPoint)) && containsScreenPoint(*rt, *canvas, screenPoint)) {
        hits.push_back({&g, graphic, canvas->sortingOrder, depth, map.world});
      }
      states[step.level] = state;
      ++i;
    }
  }
}

const UISystem::RaycastPlan& UISystem::raycastPlanFor(const Canvas& canvas) const {
  const std::uint64_t version = Engine::Current().objects().hierarchyVersion();
  if (raycastPlansVersion_ != version) {
    raycastPlans_.clear();
    raycastPlansVersion_ = version;
  }
  for (const RaycastPlan& plan : raycastPlans_) {
    if (plan.canvas == &canvas) return plan;
  }
  RaycastPlan& plan = raycastPlans_.emplace_back();
  plan.canvas = &canvas;
  bool tooDeep = false;
  const auto add = [&](auto& self, GameObject& g, std::uint32_t level) -> void {
    RectTransform* rt = g.GetComponent<RectTransform>();
    if (!rt) return;  // nothing below one without a rectangle takes part
    if (level > k_MaxPlanLevels - 1) {
      tooDeep = true;
      return;
    }
    const std::size_t index = plan.steps.size();
    RaycastStep step;
    step.object = &g;
    step.rect = rt;
    step.graphic = g.GetComponent<Graphic>();
    step.mask = g.GetComponent<RectMask2D>();
    step.level = level;
    step.groupsBegin = static_cast<std::uint32_t>(plan.groups.size());
    for (const auto& component : g.components()) {
      if (auto* group = DynamicCastCache::Cast<CanvasGroup>(component.get())) plan.groups.push_back(group);
    }
    step.groupsEnd = static_cast<std::uint32_t>(plan.groups.size());
    plan.steps.push_back(step);
    for (Transform* child : g.transform().children()) self(self, child->gameObject(), level + 1);
    plan.steps[index].end = plan.steps.size();
  };
  add(add, canvas.gameObject(), 0);
  // A tree deeper than the walk keeps states for is walked as a tree.
  if (tooDeep) {
    plan.steps.clear();
    plan.groups.clear();
  }
  return plan;
}

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> hits;
  std::vector<Canvas*> roots;
  raycastInto(screenPoint, roots, hits);
  std::stable_sort(hits.begin(), hits.end(), Above);
  return hits;
}

GameObject* UISystem::Raycast(Vector2 screenPoint) const {
  // The pointer asks every frame: the lists are kept, and the topmost hit is the first of the
  // highest, as it would be first after the sort.
  std::vector<Canvas*> ownRoots;
  std::vector<RaycastResult> ownHits;
  const bool nested = raycasting_;
  std::vector<Canvas*>& roots = nested ? ownRoots : raycastRoots_;
  std::vector<RaycastResult>& hits = nested ? ownHits : raycastHits_;
  raycasting_ = true;
  raycastInto(screenPoint, roots, hits);
  raycasting_ = nested;
  auto top = std::min_element(hits.begin(), hits.end(), Above);
  GameObject* found = top == hits.end() ? nullptr : top->gameObject;
  hits.clear();
  roots.clear();
  return found;
}

Canvas* UISystem::RootCanvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

namespace {
Vector2 canvasToScreen(const Canvas* canvas, Vector2 c) {
  if (!canvas) return c;
  if (canvas->renderMode == Canvas::RenderMode::WorldSpace) {
    Vector2 screen;
    return worldToScreen(c, screen) ? screen : c;
  }
  return outputFor(*canvas)(c);
}
}  // namespace

Vector2 UISystem::LocalToScreen(const RectTransform& rect, Vector2 local) {
  return canvasToScreen(RootCanvasOf(rect.gameObject()), rect.localToCanvas().MultiplyPoint(local));
}

Rect UISystem::LocalToScreenBounds(const RectTransform& rect, Vector2 localA, Vector2 localB) {
  const Canvas* canvas = RootCanvasOf(rect.gameObject());
  const Vector2 a = canvasToScreen(canvas, rect.localToCanvas().MultiplyPoint(localA));
  const Vector2 b = canvasToScreen(canvas, rect.localToCanvas().MultiplyPoint(localB));
  const float x0 = std::min(a.x, b.x);
  const float y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

bool UISystem::ScreenToLocal(const RectTransform& rect, Vector2 screenPoint, Vector2& local) {
  const Canvas* canvas = RootCanvasOf(rect.gameObject());
  return canvas && screenToLocalUnder(rect, *canvas, screenPoint, local);
}

bool UISystem::ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  return ScreenToLocal(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace engine
