/*
 * Checks the way text and its glyph pictures take to the renderer. The first test draws with SDL's
 * software renderer into a surface and reads pixels back, to see when an in-memory picture is
 * uploaded. The WorldText tests run an engine on a backend that draws nothing and inspect the draw
 * commands the render system kept from its last frame. They cover place, size, culling, sorting,
 * and the split between texts in the world and texts under a canvas.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldTextDrawer.h"
#include "engine/text/FontAsset.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderAdapter.h"
#include "engine/ui/UISystem.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using engine::DrawCommand;

// Expects four bytes a pixel with red first, as in the RGBA32 surfaces below, and x and y inside
// the surface. Rows are stepped by pitch, which is in bytes and may include padding; x = 10 reads
// bytes 40 to 42 of its row.
std::vector<int> Rgb(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
}

// An in-memory picture is uploaded once per version: new pixels under the same version are not
// seen, a new version is.
TEST(SdlRenderBackend, DrawsAnInMemoryTextureAndUploadsItAgainOnlyWhenItsVersionChanges) {
  // The software renderer draws straight into this surface, so results can be read from its
  // memory.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(target && picture);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  engine::SdlRenderBackend backend(renderer, true);
  // Its address serves as the picture's identity. It stays the same over all draws, so the version
  // is the one thing that tells them apart.
  const int owner = 0;
  // Clears to blue, covers the whole target with the picture and returns the pixel in the middle.
  // The clear keeps an earlier draw's colour from passing for a new one.
  auto draw = [&](std::uint32_t version) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.textureSource = {&owner, picture, version};
    const engine::Color white = engine::Color::white();
    const engine::RenderVertex tl{{0, 0}, white, {0, 0}}, tr{{20, 0}, white, {1, 0}};
    const engine::RenderVertex bl{{0, 20}, white, {0, 1}}, br{{20, 20}, white, {1, 1}};
    // Two triangles that share the diagonal from top left to bottom right.
    c.vertices = {tl, tr, br, tl, br, bl};
    backend.BeginFrame(engine::Color(0, 0, 1, 1));
    backend.Submit({c});
    return Rgb(target, 10, 10);
  };
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 255, 0, 0, 255));
  EXPECT_EQ(draw(1), (std::vector<int>{255, 0, 0}));
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
  EXPECT_EQ(draw(1), (std::vector<int>{255, 0, 0})) << "the same version is not uploaded again";
  EXPECT_EQ(draw(2), (std::vector<int>{0, 255, 0}));
  // Fully transparent pixels leave the clear colour.
  SDL_FillRect(picture, nullptr, 0);
  // Needs version 3, as under version 2 the green upload would still be drawn.
  EXPECT_EQ(draw(3), (std::vector<int>{0, 0, 255}));
  SDL_FreeSurface(picture);
  SDL_FreeSurface(target);
}

// A headless engine at 800 x 600 with a camera at the origin (60 pixels a unit).
class WorldText : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs; resetting the empty
  // members then does nothing.
  void SetUp() override {
    if (!engine::FontAsset::Get("DejaVuSans")) GTEST_SKIP() << "the DejaVu fonts are not installed";
    screen_.emplace(800, 600);
    engine_ = std::make_unique<engine::Engine>();
    render_ = &engine::RenderSystem::Install(*engine_, std::make_unique<engine::NullRenderBackend>());
    // 600 pixels at 60 a unit show 10 units from top to bottom, and 800 show about 13.3 across.
    engine::World::CreateGameObject("camera")->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    engine_.reset();
    screen_.reset();
  }
  // Centre and middle alignment put the text around its object's position, which the position
  // checks rely on.
  engine::Text* MakeText(const char* name, engine::Vector3 at, engine::GameObject* parent = nullptr) {
    engine::GameObject* g = engine::World::CreateGameObject(name, parent);
    g->transform().SetPosition(at);
    auto* t = g->AddComponent<engine::Text>();
    t->SetText("000");
    t->EditSettings().fontSize = 10.0f;
    t->EditSettings().horizontalAlignment = engine::TextSettings::HorizontalAlignment::Center;
    t->EditSettings().verticalAlignment = engine::TextSettings::VerticalAlignment::Middle;
    return t;
  }
  // The pointers lead into the render system's own list, so use them before the next Frame
  // replaces it.
  std::vector<const DrawCommand*> Texts() const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : render_->lastFrame()) {
      if (c.kind == DrawCommand::Kind::Text) out.push_back(&c);
    }
    return out;
  }

  std::unique_ptr<engine::Engine> engine_;
  // Not owned here; set in SetUp from the system installed on the engine.
  engine::RenderSystem* render_ = nullptr;
  std::optional<testsupport::ScopedScreenSize> screen_;
};

TEST_F(WorldText, ATextOnAPlainObjectIsDrawnCentredOnItFromTheFontAtlas) {
  engine::Text* text = MakeText("count", {2, 1, 0});
  // The view reaches about 6.7 units to each side, so x = 100 is far outside.
  MakeText("far", {100, 0, 0});
  engine_->Frame(1.0 / 60);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u) << "the text out of view is not drawn";
  const DrawCommand& c = *texts[0];
  EXPECT_EQ(c.objectName, "count");
  EXPECT_EQ(c.textureSource.key, text->atlas());
  // Three glyphs of two triangles each, 18 vertices.
  EXPECT_EQ(c.vertices.size(), 3u * 6u);
  EXPECT_EQ(c.layer, engine::SortingLayers::IndexOf("Default"));
  // Centred on (2, 1): 400 + 2 * 60, 300 - 60 in pixels; 10 text pixels are one unit tall.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const auto& v : c.vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  // The 6 pixels of tolerance are a tenth of a unit, as the ink of the digits need not sit exactly
  // in the middle of the line.
  EXPECT_NEAR((x0 + x1) * 0.5f, 520.0f, 6.0f);
  EXPECT_NEAR((y0 + y1) * 0.5f, 240.0f, 6.0f);
  // With one unit at 60 pixels, the digits must come out between 24 and 72 pixels tall.
  EXPECT_LT(y1 - y0, 60.0f * 1.2f);
  EXPECT_GT(y1 - y0, 60.0f * 0.4f);
  for (const auto& v : c.vertices) {
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.y, 1.0f);
  }

  text->gameObject().SetActive(false);
  engine_->Frame(1.0 / 60);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(WorldText, SortsWithTheRendererItSitsOnAndTheUIsTextsAreDrawnOnlyByTheUI) {
  engine::GameObject* sign = engine::World::CreateGameObject("sign");
  auto* plate = sign->AddComponent<engine::SpriteRenderer>();
  plate->SetSortingLayerName("Near Foreground");
  plate->SetSortingOrder(4);
  // The text sits on a child of the sign and has no renderer of its own, so its layer and order
  // have to come from the plate above it.
  MakeText("label", {0, 0, 0}, sign);

  engine::Screen::SetSize(800, 600);
  engine::UISystem::Install(*engine_);
  engine::GameObject* canvas = engine::World::CreateGameObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* caption = engine::World::CreateGameObject("caption", canvas);
  caption->AddComponent<engine::RectTransform>()->sizeDelta = {300, 80};
  caption->AddComponent<engine::Text>()->SetText("Play");
  engine_->Frame(1.0 / 60);
  engine_->Frame(1.0 / 60);

  std::vector<std::pair<std::string, int>> seen;
  // Keeps every text command in drawing order, so a caption drawn by the world's text drawer as
  // well would show up as an extra entry.
  for (const DrawCommand* c : Texts()) seen.emplace_back(c->objectName, c->layer);
  const int foreground = engine::SortingLayers::IndexOf("Near Foreground");
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"label", foreground},
                                                            {"caption", engine::UIRenderAdapter::k_Layer}}));
  ASSERT_EQ(Texts().size(), 2u);
  // The label's order is the plate's 4.
  EXPECT_EQ(Texts()[0]->order, 4);
  EXPECT_FALSE(Texts()[1]->textureSource.empty()) << "the UI's glyphs reach the renderer on their atlas";
}

}  // namespace
