/*
 * Drives renderers through whole frames and checks the draw commands, visibility events and
 * particle counts that come out, mostly without a window. In the fixture's tests a scene is built,
 * frames() advances it, and drawn() or find() gives the last frame's commands; a changed field
 * shows in them only after another frame. The screen is 800 x 600 at 60 pixels a unit, with the
 * world's origin at pixel (400, 300) unless a test moves the camera. Two further tests draw
 * through SDL and read back pixels or a screenshot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "support/TestDirectory.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/ScopedGlobals.h"

using ::testing::ElementsAre;

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::GameObject;
using engine::ParticleSystem;
using engine::ShapeRenderer;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// The shared render scene; the test pictures go in its content folder.
class RenderTest : public rendertest::RenderTestScene {
 protected:
  RenderTest() : RenderTestScene("velmora-render") {}
  // The name given here is the one find() looks for, and creation order decides between shapes
  // with equal layer and order.
  ShapeRenderer* shape(const char* name, const char* layer, int order, Vector3 at = {}) {
    GameObject* g = World::CreateGameObject(name);
    g->transform().SetPosition(at);
    auto* s = g->AddComponent<ShapeRenderer>();
    s->SetSortingLayerName(layer);
    s->SetSortingOrder(order);
    return s;
  }
  // Returns the first match, or null when the object was culled or not drawn. The pointer leads
  // into the last frame's commands, whose room the next frame reuses, so look it up again after
  // each frames() call.
  const DrawCommand* find(const std::string& name) const {
    for (const auto& c : drawn())
      if (c.objectName == name) return &c;
    return nullptr;
  }
  // Width in pixels from the leftmost to the rightmost vertex. A command without vertices gives
  // -2e9, which no width check here would accept.
  static float spanX(const DrawCommand& c) {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : c.vertices) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
    return hi - lo;
  }
};

// The shapes are created out of order on purpose. The layer outweighs the order: "back" comes
// first despite its 50 and "front" comes after the Default shapes despite its -10. The two shapes
// with order 1 tie and keep the order they were created in.
TEST_F(RenderTest, SortsByLayerThenOrderKeepingHierarchyOrderForTies) {
  shape("front", "Near Foreground", -10);
  shape("default-2", "Default", 2);
  shape("back", "Far Background", 50);
  shape("default-1a", "Default", 1);
  shape("default-1b", "Default", 1);
  shape("ui", "UI", 0);
  frames(1);
  std::vector<std::string> names;
  for (const auto& c : drawn()) names.push_back(c.objectName);
  EXPECT_THAT(names, ElementsAre("back", "default-1a", "default-1b", "default-2", "front", "ui"));
  // Through the null backend too.
  auto* null = dynamic_cast<engine::NullRenderBackend*>(&system_->backend());
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(null->lastFrame().size(), 6u);
}

TEST_F(RenderTest, UnknownSortingLayerWarnsOnceAndDrawsInDefault) {
  // Captured before the layer is named, so the warning is counted whether it comes from the setter
  // or from a frame. Two frames show that drawing again does not repeat it.
  engine::LogCapture log;
  shape("odd", "Nowhere", 0);
  frames(2);
  EXPECT_EQ(find("odd")->layer, engine::SortingLayers::IndexOf("Default"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Nowhere"), 1);
}

TEST_F(RenderTest, TintAlphaAndMaterialEffectsReachTheVertices) {
  auto* s = shape("box", "Default", 0);
  s->color = {1.0f, 0.0f, 0.0f, 1.0f};
  // A fade of zero duration has taken effect by the next frame. It changes alpha alone, so the red
  // tint stays.
  engine::Tweens::Fade(*s, 0.5f, 0.0f);
  frames(1);
  EXPECT_EQ(find("box")->color, Color(1.0f, 0.0f, 0.0f, 0.5f));
  // A full flash turns the tint white but keeps the faded alpha of 0.5. It is set back to 0 below
  // so that the dissolve is seen without it.
  s->material().SetFloat("_FlashAmount", 1.0f);
  frames(1);
  EXPECT_EQ(find("box")->vertices.front().color, Color(1.0f, 1.0f, 1.0f, 0.5f));
  s->material().SetFloat("_FlashAmount", 0.0f);
  s->material().SetFloat("_DissolveAmount", 1.0f);
  frames(1);
  EXPECT_FLOAT_EQ(find("box")->color.a, 0.0f);
}

TEST_F(RenderTest, SimpleSlicedAndTiledSpritesFillTheirSize) {
  writePng("tile.png", 100, 50);
  auto make = [&](const char* name, SpriteRenderer::DrawMode mode, Vector2 size) {
    auto* r = World::CreateGameObject(name)->AddComponent<SpriteRenderer>();
    r->sprite = engine::Sprite::FromPath("tile.png");
    // Borders are in pixels of the 100 x 50 picture. They cut it into three columns and three
    // rows, which gives the sliced sprite its nine quads.
    r->sprite.borderLeft = r->sprite.borderRight = 20.0f;
    r->sprite.borderTop = r->sprite.borderBottom = 10.0f;
    r->drawMode = mode;
    r->SetSize(size);
    return r;
  };
  // The 9 x 9 is ignored in simple mode: the picture stays 1 x 0.5 units, which is 100 picture
  // pixels to a unit, and so 60 pixels wide on screen.
  auto* simple = make("simple", SpriteRenderer::DrawMode::Simple, {9, 9});
  auto* sliced = make("sliced", SpriteRenderer::DrawMode::Sliced, {3, 2});
  make("tiled", SpriteRenderer::DrawMode::Tiled, {2.5f, 0.5f});
  EXPECT_EQ(simple->size(), Vector2(1.0f, 0.5f)) << "simple mode draws the picture's own size";
  EXPECT_EQ(sliced->size(), Vector2(3, 2));
  frames(1);
  EXPECT_EQ(find("simple")->vertices.size(), 6u);
  EXPECT_NEAR(spanX(*find("simple")), 60.0f, 1e-3f);
  EXPECT_EQ(find("sliced")->vertices.size(), 9u * 6u);
  EXPECT_NEAR(spanX(*find("sliced")), 180.0f, 1e-3f);
  // A width of 2.5 over tiles 1 unit wide needs three quads, the last one cut to half; the height
  // of 0.5 is exactly one row.
  EXPECT_EQ(find("tiled")->vertices.size(), 3u * 6u) << "two whole tiles and a half";
  EXPECT_NEAR(spanX(*find("tiled")), 150.0f, 1e-3f);
  EXPECT_EQ(find("sliced")->spriteName, "tile");
}

TEST_F(RenderTest, FlipXMirrorsTheTexture) {
  writePng("pic.png", 100, 100);
  auto* r = World::CreateGameObject("pic")->AddComponent<SpriteRenderer>();
  r->sprite = engine::Sprite::FromPath("pic.png");
  frames(1);
  const float before = find("pic")->vertices.front().uv.x;
  r->flipX = true;
  frames(1);
  // The same corner is compared before and after. Mirroring takes u to 1 - u because the sprite
  // shows the whole width of its picture.
  EXPECT_FLOAT_EQ(find("pic")->vertices.front().uv.x, 1.0f - before);
}

TEST_F(RenderTest, ParticlesEmitByRateAndBurstFallWithGravityAndStop) {
  auto* p = World::CreateGameObject("fx")->AddComponent<ParticleSystem>();
  // With playOnAwake off, emission waits for Play(), by which time the rate, burst and lifetime
  // are set.
  p->playOnAwake = false;
  p->rateOverTime = 10.0f;
  p->bursts = {{0.0f, 3}};
  p->startLifetime = 1.0f;
  p->startSpeed = 0.0f;
  p->gravityModifier = 1.0f;
  p->Play();
  frames(5);
  // One frame is a tenth of a second, so five frames at 10 a second add 5 particles to the burst's
  // 3.
  EXPECT_EQ(p->particleCount(), 3 + 5);
  frames(6);
  // After 1.1 seconds 11 particles have come from the rate. With a lifetime of 1 second the burst
  // and the first of those are gone, which leaves 10.
  EXPECT_EQ(p->particleCount(), 10) << "a second's worth: the burst has died";
  const float fallSpeed = p->particles().front().velocity.y;
  EXPECT_LT(fallSpeed, -8.0f);
  p->Stop();
  // Eleven frames are 1.1 seconds, longer than the lifetime, so even a particle emitted just
  // before Stop() has died. Stop() itself leaves the living ones to run out.
  frames(11);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderTest, EmitAtAPositionInWorldSpaceAndColourOverLife) {
  GameObject* g = World::CreateGameObject("fx");
  g->transform().SetPosition({5, 0, 0});
  auto* p = g->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->simulationSpace = ParticleSystem::SimulationSpace::World;
  p->startSpeed = 0.0f;
  p->startLifetime = 2.0f;
  p->colorOverLifetime = engine::Gradient::TwoColors(Color::white(), Color(1, 1, 1, 0));
  ParticleSystem::EmitParams at;
  at.position = Vector3{1, 2, 0};
  // Emit() works without Play(). The position in the parameters is a world position here, so the
  // object's own place at x = 5 is not added to it.
  p->Emit(at, 4);
  ASSERT_EQ(p->particleCount(), 4);
  EXPECT_EQ(p->particles().front().position, Vector3(1, 2, 0));
  g->transform().SetPosition({-5, 0, 0});
  frames(10);
  EXPECT_EQ(p->particles().front().position, Vector3(1, 2, 0)) << "world space: the emitter's move leaves them";
  // Ten frames are 1 second of a 2 second life, so the fade from alpha 1 to 0 is halfway.
  EXPECT_NEAR(find("fx")->vertices.front().color.a, 0.5f, 1e-4f);
}

TEST_F(RenderTest, LineGradientIsSampledAlongItsLengthInLocalSpace) {
  GameObject* g = World::CreateGameObject("line");
  g->transform().SetPosition({1, 0, 0});
  auto* line = g->AddComponent<engine::LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  line->SetColors(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
  line->startWidth = 0.5f;
  line->endWidth = 0.5f;
  // The index is past the three points. The vertex count below shows that the call added no point.
  line->SetPosition(7, {});  // out of range: logged, ignored
  frames(1);
  const DrawCommand* c = find("line");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->vertices.size(), 2u * 6u);
  // The second segment starts a third of the way along.
  const Color mid = c->vertices[6].color;
  EXPECT_NEAR(mid.r, 2.0f / 3.0f, 1e-4f);
  EXPECT_NEAR(mid.b, 1.0f / 3.0f, 1e-4f);
  // The local point at x = 1 on an object at x = 1 is world x = 2, which is 120 pixels right of
  // the centre.
  EXPECT_NEAR(c->vertices[6].position.x, 400.0f + 2.0f * 60.0f, 1e-3f) << "local points follow the object";
  EXPECT_EQ(c->vertices.back().color, Color(0, 0, 1, 1));
}

TEST_F(RenderTest, AClosedLineRunsBackFromItsLastPointToItsFirst) {
  auto* line = World::CreateGameObject("loop")->AddComponent<engine::LineRenderer>();
  line->SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  line->loop = true;
  line->startWidth = line->endWidth = 0.5f;
  frames(1);
  const DrawCommand* c = find("loop");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->vertices.size(), 3u * 6u) << "three segments, the last one closing the loop";
  // The closing segment's far edge straddles the first point (the screen's centre), in its colour.
  const auto& v = c->vertices;
  // The closing segment owns vertices 12 to 17, and its last two are the two sides of its far end.
  // Their average removes the line's width and leaves the point itself.
  const Vector2 middle = (v[16].position + v[17].position) * 0.5f;
  EXPECT_NEAR(middle.x, 400.0f, 1e-3f);
  EXPECT_NEAR(middle.y, 300.0f, 1e-3f);
  EXPECT_EQ(v[17].color, v[0].color);
}

// A frame's commands reuse the room of the last frame's: one made for another renderer must
// carry nothing of the one it was made from.
TEST_F(RenderTest, ACommandReusedFromTheLastFrameCarriesNothingOfItsFormerRenderer) {
  writePng("pic.png", 100, 100);
  GameObject* holder = World::CreateGameObject("holder");
  holder->AddComponent<engine::SpriteMask>()->size = {2, 1};
  // The name is too long for the small buffer inside a std::string, so the command holds it in
  // separate storage that the next frame may reuse.
  auto* sprite = World::CreateGameObject("a sprite with a name too long to be stored in place")
                     ->AddComponent<SpriteRenderer>();
  sprite->sprite = engine::Sprite::FromPath("pic.png");
  sprite->transform().SetParent(&holder->transform());
  sprite->maskInteraction = engine::Renderer::MaskInteraction::VisibleInsideMask;
  // Texture, clip and flip are all set here so that the first command carries a value in each
  // field that the second one must not have.
  sprite->flipX = true;
  frames(1);
  ASSERT_NE(find("a sprite with a name too long to be stored in place"), nullptr);
  ASSERT_TRUE(find("a sprite with a name too long to be stored in place")->clipped);

  // Disabling the sprite leaves it without a command, so the box's command is the single one of
  // the next frame and takes the first place in the list.
  sprite->SetEnabled(false);
  auto* box = shape("box", "Default", 0);
  box->shape = ShapeRenderer::Shape::Rectangle;
  frames(1);
  ASSERT_EQ(drawn().size(), 1u);
  const DrawCommand& c = drawn().front();
  EXPECT_EQ(c.objectName, "box");
  EXPECT_EQ(c.kind, DrawCommand::Kind::Shape);
  EXPECT_EQ(c.renderer, box);
  EXPECT_TRUE(c.texture.empty());
  EXPECT_TRUE(c.spriteName.empty());
  EXPECT_FALSE(c.clipped);
  EXPECT_FALSE(c.flipX);
  EXPECT_TRUE(c.textureSource.empty());
  EXPECT_EQ(c.vertices.size(), 4u * 3u) << "a fan of the rectangle's four corners";
}

TEST_F(RenderTest, TrailFollowsTheObjectAndClears) {
  GameObject* g = World::CreateGameObject("trail");
  auto* trail = g->AddComponent<engine::TrailRenderer>();
  // A trail time between three and four frame steps keeps the count clear of rounding. After six
  // frames the points are 0 to 0.5 seconds old, and those at 0, 0.1, 0.2 and 0.3 remain.
  trail->time = 0.35f;
  for (int i = 0; i < 6; ++i) {
    g->transform().SetPosition({static_cast<float>(i), 0, 0});
    frames(1);
  }
  EXPECT_EQ(trail->pointCount(), 4) << "points older than the trail's time are gone";
  EXPECT_NE(find("trail"), nullptr);
  trail->Clear();
  EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(RenderTest, VisibilityChangesAreReportedInPairs) {
  // The view reaches about 6.7 units to each side of the camera, so x = 100 is well outside.
  auto* s = shape("mover", "Default", 0, {100, 0, 0});
  std::vector<std::string> events;
  s->becameVisible().Subscribe([&] { events.push_back("visible"); });
  s->becameInvisible().Subscribe([&] { events.push_back("invisible"); });
  frames(2);
  EXPECT_TRUE(events.empty()) << "never seen, so never hidden either";
  s->transform().SetPosition({0, 0, 0});
  frames(2);
  s->gameObject().SetActive(false);
  frames(1);
  // The object is active again but the camera looks elsewhere, so it stays unseen and must report
  // nothing new: one event of each kind is the whole list.
  s->gameObject().SetActive(true);
  camera_->transform().SetPosition({200, 0, 0});
  frames(1);
  EXPECT_THAT(events, ElementsAre("visible", "invisible"));
  EXPECT_EQ(find("mover"), nullptr) << "culled";
}

// Headless frames work visibility out only where something watches it: the watchers must see
// exactly what they see when frames are drawn.
TEST_F(RenderTest, AFrameThatDrawsNothingReportsVisibilityToItsWatchersAsADrawnFrameDoes) {
  // The first entry collects the events of drawn frames, the second those of headless ones. The
  // subscribers refer to these vectors, which outlive the renderers of both rounds.
  std::vector<std::string> seen[2];
  for (int headless = 0; headless < 2; ++headless) {
    engine::RenderSystem::Current()->SetSkipDrawing(headless == 1);
    // The round before left the camera at x = 200, so it is put back to give both rounds the same
    // start.
    camera_->transform().SetPosition({0, 0, -10});
    auto* s = shape("mover", "Default", 0, {100, 0, 0});
    shape("bystander", "Default", 0);  // watched by nothing
    std::vector<std::string>& events = seen[headless];
    s->becameVisible().Subscribe([&] { events.push_back("visible"); });
    s->becameInvisible().Subscribe([&] { events.push_back("invisible"); });
    frames(2);
    s->transform().SetPosition({0, 0, 0});
    frames(2);
    camera_->transform().SetPosition({200, 0, -10});
    frames(1);
    // The mover is already out of view here, so its removal must add no second "invisible". It
    // also keeps this round's mover out of the next one.
    World::Destroy(&s->gameObject());
    frames(1);
  }
  EXPECT_THAT(seen[0], ElementsAre("visible", "invisible"));
  EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(RenderTest, ARendererNothingWatchedIsSeenAsTheCameraSeesItFromItsFirstRead) {
  engine::RenderSystem::Current()->SetSkipDrawing(true);
  auto* near = shape("near", "Default", 0);
  auto* far = shape("far", "Default", 0, {100, 0, 0});
  frames(3);
  // No frame has worked visibility out for these two, so the answer has to be found when it is
  // first asked for.
  EXPECT_TRUE(near->isVisible());
  EXPECT_FALSE(far->isVisible());
  // Read once, they are watched: what follows is worked out frame by frame.
  near->transform().SetPosition({100, 0, 0});
  // The two swap places, so an answer merely kept from the first read would be wrong for both.
  far->transform().SetPosition({0, 0, 0});
  frames(1);
  EXPECT_FALSE(near->isVisible());
  EXPECT_TRUE(far->isVisible());
}

TEST_F(RenderTest, CameraConvertsScreenAndWorldPoints) {
  camera_->transform().SetPosition({10, 5, -10});
  // Size 3 makes the view 6 units high and 8 wide, so a unit is 100 pixels.
  camera_->orthographicSize = 3.0f;
  const Vector3 centre = camera_->ScreenToWorldPoint({400, 300, 0});
  EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
  EXPECT_NEAR(centre.y, 5.0f, 1e-4f);
  // Screen points count y upwards from the bottom left corner, unlike vertex positions, whose y
  // grows downwards. Pixel (0, 0) is therefore 4 units left of the camera and 3 below it, at (6,
  // 2).
  const Vector3 corner = camera_->ScreenToWorldPoint({0, 0, 0});
  EXPECT_NEAR(corner.x, 10.0f - 4.0f, 1e-4f);
  EXPECT_NEAR(corner.y, 2.0f, 1e-4f);
  // The point is 2 units right of the camera and 1 above it: 400 + 200 and 300 + 100.
  const Vector3 back = camera_->WorldToScreenPoint({12, 6, 0});
  EXPECT_NEAR(back.x, 600.0f, 1e-3f);
  EXPECT_NEAR(back.y, 400.0f, 1e-3f);
  EXPECT_EQ(engine::Camera::main(), camera_);
}

TEST_F(RenderTest, SpriteMaskClipsRenderersSetToShowInsideIt) {
  GameObject* holder = World::CreateGameObject("holder");
  auto* mask = holder->AddComponent<engine::SpriteMask>();
  mask->size = {2, 1};
  auto* inside = shape("inside", "Default", 0);
  // The masked shape is a child of the object that holds the mask, while "free" stands outside it
  // and keeps its default interaction.
  inside->transform().SetParent(&holder->transform());
  inside->maskInteraction = engine::Renderer::MaskInteraction::VisibleInsideMask;
  shape("free", "Default", 0);
  frames(1);
  ASSERT_TRUE(find("inside")->clipped);
  EXPECT_NEAR(find("inside")->clip.width, 120.0f, 1e-3f);
  // The mask is 2 units wide, 120 pixels, and centred on pixel 400, so its left edge is at 340.
  EXPECT_NEAR(find("inside")->clip.x, 340.0f, 1e-3f);
  EXPECT_FALSE(find("free")->clipped);
}

// The SDL backend on an offscreen software surface: what the window would show.
TEST(SdlRenderBackend, DrawsSortedShapesIntoPixels) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 80, 60, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  const testsupport::ScopedScreenSize screen;  // the engine below reports the surface's size
  {
    // The inner block ends the engine before the surface is freed, since the software renderer
    // draws into that surface's memory.
    engine::Engine e;
    engine::RenderSystem::Install(e, std::make_unique<engine::SdlRenderBackend>(renderer, true));
    auto* cam = World::CreateGameObject("camera")->AddComponent<engine::Camera>();
    cam->backgroundColor = Color(0, 0, 1, 1);
    auto* red = World::CreateGameObject("red")->AddComponent<ShapeRenderer>();
    red->color = Color(1, 0, 0, 1);
    red->size = {4, 4};
    auto* green = World::CreateGameObject("green")->AddComponent<ShapeRenderer>();
    green->color = Color(0, 1, 0, 1);
    green->size = {1, 1};
    // Green lies on top of red, so its pixels show only if the higher order is drawn later.
    green->SetSortingOrder(1);
    green->transform().SetPosition({1.5f, 1.5f, 0});
    red->SetSortingOrder(0);
    const auto shotDir = testsupport::MakeTestDirectory("velmora-render-shot");
    const auto shot = shotDir / "shot.png";
    // This asks for the picture ahead of time; the frame that follows draws and writes it.
    engine::RenderSystem::Current()->SaveScreenshot(shot.string());
    e.Frame(1.0 / 60);
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG begins with one non-text byte, so the letters are bytes 1 to 3.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "the screenshot is a PNG of what was drawn";
    std::filesystem::remove_all(shotDir);
    auto pixel = [&](int x, int y) {
      // The pitch is the length of a row in bytes and may include padding, so the width cannot
      // replace it. RGBA32 fixes the byte order in memory as red, green, blue, alpha on any
      // machine.
      const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      return std::vector<int>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    };
    // 6 pixels a unit: the red square spans 28..52 x 18..42; green sits in its top-right corner.
    EXPECT_EQ(pixel(40, 30), (std::vector<int>{255, 0, 0}));
    // Green's centre at (1.5, 1.5) is 9 pixels right of the middle (40, 30) and 9 above it, and
    // rows count downwards: (49, 21).
    EXPECT_EQ(pixel(49, 21), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(2, 2), (std::vector<int>{0, 0, 255}));
  }
  SDL_FreeSurface(surface);
}

}  // namespace

namespace {

TEST_F(RenderTest, AFinishedSystemWithADestroyStopActionRemovesItsObject) {
  GameObject* g = World::CreateGameObject("puff");
  auto* p = g->AddComponent<ParticleSystem>();
  p->looping = false;
  p->duration = 0.2f;
  p->rateOverTime = 0.0f;
  p->bursts = {{0.0f, 5}};
  p->startLifetime = 0.3f;
  // The cap is below the burst's 5, so two of its particles are not emitted.
  p->maxParticles = 3;
  p->stopAction = ParticleSystem::StopAction::Destroy;
  engine::Ref<GameObject> ref(g);
  frames(1);
  EXPECT_EQ(p->particleCount(), 3) << "capped by the maximum";
  // Seven frames in all make 0.7 seconds, past both the duration of 0.2 and the lifetime of 0.3.
  // The object is gone by then, so p must not be used again; the Ref turns false instead of
  // dangling.
  frames(6);
  EXPECT_FALSE(ref) << "destroyed once its last particle died";
}

}  // namespace

namespace {

// The window path end to end on SDL's dummy video driver: install on a window, draw, capture,
// then let go of the renderer before the window goes.
TEST(RenderSystemWindow, InstallsOnAWindowAndCapturesIt) {
  // SDL picks its video driver when the subsystem starts, so the hint has to be set first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
  // GTEST_SKIP returns from the test, so the subsystem started above is shut down before it.
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no window: " << SDL_GetError();
  }
  const auto shotDir = testsupport::MakeTestDirectory("velmora-window-shot");
  const auto shot = shotDir / "shot.png";
  {
    engine::Engine e;
    auto& system = engine::RenderSystem::Install(e, window);
    EXPECT_EQ(dynamic_cast<engine::NullRenderBackend*>(&system.backend()), nullptr) << "a real renderer";
    World::CreateGameObject("camera")->AddComponent<engine::Camera>();
    World::CreateGameObject("box")->AddComponent<ShapeRenderer>();
    system.SaveScreenshot(shot.string());
    e.Frame(1.0 / 60);
    // A renderer belongs to its window and must go before it. The extra frame shows that the
    // engine keeps running once the window has been released.
    system.ReleaseWindow();
    e.Frame(1.0 / 60);
  }
  // The engine has ended with the block above; the window goes next and the video subsystem last.
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove_all(shotDir);
}

}  // namespace
