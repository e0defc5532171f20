/*
 * Checks what the UI hands to the renderer and what a raycast hits, by reading draw items and not
 * pixels. Tests build objects, run a frame so that layout and drawing happen, then look an item up
 * by object name or kind and measure its vertices with Bounds(). One test installs a backend that
 * keeps the last frame's commands, to see their order, and another loads a whole menu from a
 * template and walks its navigation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/text/FontAsset.h"
#include "engine/text/Text.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIRenderAdapter.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/ScopedTestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace {

class UIDrawing : public uitest::UITest {};

// Starts from an inverted box that the first vertex replaces. An empty list leaves a negative
// width and height, which matches no expected rectangle here. The result is in the vertices' own
// space: screen pixels for overlay canvases, world units for world-space ones.
engine::Rect Bounds(const std::vector<engine::RenderVertex>& vertices) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& v : vertices) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(UIDrawing, FilledImagesDrawTheirFractionFromTheirOriginAndSlicedOnesNineQuads) {
  // Centre (200, 50) from the bottom-left makes the rect x 0..400, y 980..1080 on screen; a
  // quarter filled from the left leaves 100 x 100 pixels.
  auto* bar = MakeImage("Bar", nullptr, {0, 0}, {0, 0}, {400, 100}, {200, 50});
  bar->type = engine::Image::Type::Filled;
  bar->fillAmount = 0.25f;
  // This rect is x 950..1050, y 680..1080 on screen. Filling half of it from the top keeps y
  // 680..880.
  auto* column = MakeImage("Column", nullptr, {0, 0}, {0, 0}, {100, 400}, {1000, 200});
  column->type = engine::Image::Type::Filled;
  column->fillMethod = engine::Image::FillMethod::Vertical;
  column->fillOrigin = engine::Image::FillOrigin::RightOrTop;
  column->fillAmount = 0.5f;
  auto* empty = MakeImage("Empty", nullptr);
  empty->type = engine::Image::Type::Filled;
  empty->fillAmount = 0.0f;
  auto* panel = MakeImage("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200});
  panel->type = engine::Image::Type::Sliced;
  panel->sprite.path = "sprites/panel.png";
  panel->sprite.rect = {0, 0, 64, 64};
  panel->sprite.borderLeft = panel->sprite.borderRight = panel->sprite.borderTop = panel->sprite.borderBottom = 16;
  Frame();

  const auto& items = ui_->drawItems();
  auto find = [&](const std::string& name) {
    // Gives the first item with that name, or end() when nothing was drawn for it, which is what
    // the empty image is checked for.
    return std::find_if(items.begin(), items.end(), [&](const engine::UIDrawItem& i) { return i.objectName == name; });
  };
  ASSERT_NE(find("Bar"), items.end());
  uitest::ExpectRectNear(Bounds(find("Bar")->vertices), {0, 980, 100, 100});
  // The top half of the column, whose rect spans y 80..480 from the top of the screen.
  uitest::ExpectRectNear(Bounds(find("Column")->vertices), {950, 680, 100, 200});
  EXPECT_EQ(find("Empty"), items.end());

  const auto panelItem = find("Panel");
  ASSERT_NE(panelItem, items.end());
  EXPECT_EQ(panelItem->texture, "sprites/panel.png");
  EXPECT_EQ(panelItem->vertices.size(), 9u * 6u);
  // The corner quad keeps its border size: 16 pixels at 100 pixels per unit.
  const std::vector<engine::RenderVertex> corner(panelItem->vertices.begin(), panelItem->vertices.begin() + 6);
  // The first six vertices are the bottom-left quad: the panel spans x 810..1110, y 440..640, so
  // the corner begins at y 640 - 16 = 624.
  uitest::ExpectRectNear(Bounds(corner), {810, 624, 16, 16});
}

TEST_F(UIDrawing, TheRendererReceivesTheItemsAboveTheWorldInCanvasOrder) {
  engine::RenderSystem::Install(*engine_, std::make_unique<engine::NullRenderBackend>());
  MakeImage("Under", nullptr, {0, 0}, {1, 1}, {0, 0})->color = {0, 0, 1, 1};
  // Created without a parent, so this is a second root canvas next to the fixture's, and the
  // expected order follows sortingOrder, 1 before 5.
  engine::GameObject* top = engine::World::CreateGameObject("Top");
  top->AddComponent<engine::RectTransform>();
  top->AddComponent<engine::Canvas>()->sortingOrder = 5;
  MakeImage("Over", top);
  canvas_->sortingOrder = 1;
  Frame();
  Frame();
  auto* backend = dynamic_cast<engine::NullRenderBackend*>(&engine::RenderSystem::Current()->backend());
  ASSERT_NE(backend, nullptr);
  std::vector<std::string> names;
  for (const auto& c : backend->lastFrame()) {
    // Other layers are left out, so the comparison covers the UI's commands alone, in the order
    // the backend lists them.
    if (c.layer == engine::UIRenderAdapter::k_Layer) names.push_back(c.objectName);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Under", "Over"}));
}

TEST_F(UIDrawing, WorldSpaceCanvasesSitAtTheirTransform) {
  engine::GameObject* sign = engine::World::CreateGameObject("Sign");
  auto* rt = sign->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {200, 100};
  sign->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
  sign->transform().SetPosition({5, 2, 0});
  // One canvas unit becomes 0.01 world units, so 200 x 100 turns into 2 x 1 around (5, 2): x 4..6,
  // y 1.5..2.5.
  sign->transform().SetLocalScale({0.01f, 0.01f, 1});
  auto* plate = MakeImage("Plate", sign, {0, 0}, {1, 1}, {0, 0});
  Frame();
  const auto& items = ui_->drawItems();
  auto it = std::find_if(items.begin(), items.end(), [](const engine::UIDrawItem& i) { return i.objectName == "Plate"; });
  ASSERT_NE(it, items.end());
  EXPECT_TRUE(it->worldSpace);
  // World vertices keep y up, so the rect's y is its lower edge. The tolerance is tighter than the
  // default because 0.01 world units would be about a pixel at the scale used below.
  uitest::ExpectRectNear(Bounds(it->vertices), {4, 1.5f, 2, 1}, 1e-4f);
  // Without a camera a world-space canvas has no place on screen.
  EXPECT_EQ(ui_->Raycast({960, 540}), nullptr);

  engine::GameObject* eye = engine::World::CreateGameObject("Camera");
  // A half-height of 5 shows 10 units over 1080 pixels. The camera shares the sign's x and y,
  // which puts the sign at the screen centre.
  eye->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
  eye->transform().SetPosition({5, 2, -10});
  Frame();
  EXPECT_EQ(ui_->Raycast({960, 540}), &plate->gameObject());
  // 108 pixels per unit: the plate's right edge is 1 unit right of the centre.
  EXPECT_EQ(ui_->Raycast({960 + 100, 540}), &plate->gameObject());
  // The edge is at 960 + 108 = 1068, so x = 1060 hits and x = 1080 misses.
  EXPECT_EQ(ui_->Raycast({960 + 120, 540}), nullptr);
  // An overlay is above the world wherever the sort orders are.
  sign->GetComponent<engine::Canvas>()->sortingOrder = 50;
  auto* hud = MakeImage("Hud", nullptr);
  Frame();
  EXPECT_EQ(ui_->Raycast({960, 540}), &hud->gameObject());
}

TEST_F(UIDrawing, TextIsLaidOutInItsRectAndAFitterSizesTheRectToIt) {
  if (!engine::FontAsset::Get("DejaVuSans")) GTEST_SKIP() << "the DejaVu fonts are not installed";
  // Anchor and pivot at the top-left corner put the rect's origin at screen (0, 0), so glyph
  // bounds can be compared directly with zero and with the label's size. The 10 x 10 size is
  // replaced by the fitter.
  auto* label = MakeRect("Label", nullptr, {0, 1}, {0, 1}, {10, 10});
  label->pivot = {0, 1};
  auto* text = label->gameObject().AddComponent<engine::Text>();
  text->SetText("Continue");
  auto* fitter = label->gameObject().AddComponent<engine::ContentSizeFitter>();
  fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  Frame();
  const engine::Vector2 preferred = text->layout().preferredSize;
  // Rules out an empty layout, whose zero size the next two checks could match.
  ASSERT_GT(preferred.x, 0.0f);
  EXPECT_NEAR(label->size().x, preferred.x, 0.01f);
  EXPECT_NEAR(label->size().y, preferred.y, 0.01f);
  const auto& items = ui_->drawItems();
  auto it = std::find_if(items.begin(), items.end(), [](const engine::UIDrawItem& i) { return i.kind == engine::UIDrawItem::Kind::Text; });
  ASSERT_NE(it, items.end());
  // Eight letters in "Continue", one quad of six vertices each.
  EXPECT_EQ(it->vertices.size(), 8u * 6u);
  const engine::Rect glyphs = Bounds(it->vertices);
  EXPECT_GE(glyphs.x, -0.5f);
  EXPECT_GE(glyphs.y, -0.5f);
  EXPECT_LE(glyphs.x + glyphs.width, label->size().x + 0.5f);
}

// A small menu authored as a template: references between its parts survive the copy.
constexpr const char* k_Menu = R"({"root": {
  "name": "Menu", "id": "menu",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Canvas", "sortingOrder": 3}],
  "children": [
    {"name": "List", "id": "list",
     "components": [{"type": "RectTransform", "sizeDelta": [400, 300]},
                    {"type": "VerticalLayoutGroup", "spacing": 10, "childForceExpandHeight": false,
                     "padding": {"left": 0, "right": 0, "top": 5, "bottom": 5}},
                    {"type": "ToggleGroup"}],
     "children": [
       {"name": "Play", "id": "play", "components": [
          {"type": "RectTransform"}, {"type": "Image", "color": [0.2, 0.4, 0.6, 1]},
          {"type": "LayoutElement", "preferredHeight": 60},
          {"type": "Button", "navigation": {"mode": 4, "selectOnDown": "sound"}}]},
       {"name": "Sound", "id": "sound", "components": [
          {"type": "RectTransform"}, {"type": "Image"},
          {"type": "LayoutElement", "preferredHeight": 60},
          {"type": "Toggle", "isOn": true, "group": "list", "navigation": {"mode": 4, "selectOnUp": "play"}}]},
       {"name": "Volume", "id": "volume", "components": [
          {"type": "RectTransform"}, {"type": "Image"},
          {"type": "LayoutElement", "preferredHeight": 40},
          {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 7, "wholeNumbers": true, "fillRect": "fill"}],
        "children": [{"name": "Fill", "id": "fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
     ]}
  ]
}})";

TEST_F(UIDrawing, ScreensCanBeAuthoredAsTemplates) {
  // Declared outside the block because the objects outlive the template: the content override and
  // the directory end with the block, and the frame below runs without them.
  engine::GameObject* menu = nullptr;
  {
    const testsupport::ScopedTestDirectory dir("velmora-ui-authoring");
    std::filesystem::create_directories(dir.path() / "templates");
    ASSERT_TRUE(engine::Files::WriteAtomic((dir.path() / "templates/Menu.json").string(), k_Menu));
    const testsupport::ScopedContentDirectory content(dir.path().string());
    menu = engine::World::Instantiate(engine::Template::Load("templates/Menu.json"));
  }
  ASSERT_NE(menu, nullptr);
  Frame();

  engine::Transform* list = menu->transform().Find("List");
  ASSERT_NE(list, nullptr);
  auto* play = list->Find("Play")->gameObject().GetComponent<engine::Button>();
  auto* sound = list->Find("Sound")->gameObject().GetComponent<engine::Toggle>();
  auto* volume = list->Find("Volume")->gameObject().GetComponent<engine::Slider>();
  ASSERT_TRUE(play && sound && volume);
  EXPECT_EQ(menu->GetComponent<engine::Canvas>()->sortingOrder, 3);
  EXPECT_FLOAT_EQ(volume->value(), 7.0f);
  ASSERT_TRUE(volume->fillRect);
  // 7 on a 0..10 range is 0.7, which the slider writes into the right anchor of its fill.
  EXPECT_FLOAT_EQ(volume->fillRect->anchorMax.x, 0.7f);
  EXPECT_TRUE(sound->isOn());
  EXPECT_EQ(sound->group(), list->gameObject().GetComponent<engine::ToggleGroup>());
  // The list stacks its rows from its top edge: 540 - 150 + 5 padding.
  uitest::ExpectRectNear(ScreenRect(*play->GetComponent<engine::RectTransform>()), {760, 395, 400, 60});
  // Two rows of 60 and two gaps of 10 lie above it: 395 + 60 + 10 + 60 + 10 = 535. The rows keep
  // their preferred heights, although the 300-high list has room to spare.
  uitest::ExpectRectNear(ScreenRect(*volume->GetComponent<engine::RectTransform>()), {760, 535, 400, 40});

  auto& events = ui_->eventSystem();
  // A move starts from the selected object, so one is selected first. Down and up then follow the
  // selectOnDown and selectOnUp ids of the template.
  events.SetSelectedGameObject(&play->gameObject());
  events.SendMove(engine::AxisEventData::MoveDirection::Down);
  EXPECT_EQ(events.currentSelectedGameObject(), &sound->gameObject());
  events.SendMove(engine::AxisEventData::MoveDirection::Up);
  EXPECT_EQ(events.currentSelectedGameObject(), &play->gameObject());
}

}  // namespace
