/*
 * Checks how parallax layers move, tile, stretch and get culled by reading back the draw commands
 * of headless frames. A test places a layer, lets lookAt() move the camera and run one frame, then
 * asks pieces() for the drawn copies in world units. That order matters: pieces() undoes the
 * projection with the camera's present position, so it has to run before the camera moves again.
 * The last two tests look at allocations and at the main camera's background instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxLayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldPalette.h"
#include "support/TestDirectory.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using engine::DrawCommand;
using engine::ParallaxLayer;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// A camera's size is half the height it sees, so 600 pixels cover 10 units and 800 pixels cover
// 13.33. Changing the screen or the camera size means changing this too.
constexpr float k_PixelsPerUnit = 60.0f;  // 600 pixels high over a camera of size 5

// One copy as drawn: its world rectangle and the texture rows it shows.
struct Piece {
  float x0, y0, x1, y1;
  // v runs from 0 at the picture's top row to 1 at its bottom row; the two are equal when a single
  // row is stretched over the piece.
  float vTop, vBottom;
};

// A headless engine with an 800 x 600 screen and a camera of size 5 (60 pixels a unit); the
// content folder holds the sorting layers and a 200 x 100 picture (4 x 2 units at 50 a unit).
class ParallaxLayers : public rendertest::RenderTestScene {
 protected:
  ParallaxLayers() : RenderTestScene("velmora-parallax") {}
  void SetUp() override {
    RenderTestScene::SetUp();
    writePng("back.png", 200, 100);
  }
  // The object's name is the one pieces() filters by, so the copies of two layers made here come
  // back in one list. The sprite is assigned before its pixelsPerUnit, since the assignment
  // replaces the whole sprite.
  ParallaxLayer* layer(Vector2 factor, bool repeat, Vector3 at = {}) {
    engine::GameObject* g = World::CreateGameObject("layer");
    g->transform().SetPosition(at);
    auto* l = g->AddComponent<ParallaxLayer>();
    l->sprite = engine::Sprite::FromPath("back.png");
    l->sprite.pixelsPerUnit = 50.0f;
    l->factor = factor;
    l->repeatX = repeat;
    l->SetSortingLayerName("Far Background");
    return l;
  }
  // The frame is what rebuilds the commands, so a changed field shows up only after another call,
  // even one with the same position.
  void lookAt(Vector3 p) {
    camera_->transform().SetPosition(p);
    engine_->Frame(0.02);
  }
  // The layer's pieces this frame, in world units, left to right and bottom to top.
  std::vector<Piece> pieces() const {
    std::vector<Piece> out;
    const Vector3 cam = camera_->transform().position();
    for (const DrawCommand& c : system_->lastFrame()) {
      if (c.objectName != "layer") continue;
      // A copy is two triangles, six vertices in a row. Testing i + 5 against the size skips a
      // layer without vertices and avoids subtracting from an unsigned zero.
      for (std::size_t i = 0; i + 5 < c.vertices.size(); i += 6) {
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, vTop = 1e30f, vBottom = -1e30f;
        for (std::size_t k = i; k < i + 6; ++k) {
          const auto& v = c.vertices[k];
          const float wx = cam.x + (v.position.x - 400.0f) / k_PixelsPerUnit;
          // Pixel y grows downwards and world y upwards, hence the reversed difference: pixel 0 is
          // 5 units above the camera, pixel 600 is 5 below.
          const float wy = cam.y + (300.0f - v.position.y) / k_PixelsPerUnit;
          x0 = std::min(x0, wx), x1 = std::max(x1, wx), y0 = std::min(y0, wy), y1 = std::max(y1, wy);
          vTop = std::min(vTop, v.uv.y), vBottom = std::max(vBottom, v.uv.y);
        }
        out.push_back({x0, y0, x1, y1, vTop, vBottom});
      }
    }
    // Pieces of one column are ordered by height only where their left edges are exactly equal
    // floats.
    std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0; });
    return out;
  }
};

struct MoveCase {
  const char* name;
  Vector2 factor;
  Vector3 move;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of MoveCase;
// without it a failure would print the raw bytes of the case.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// ParallaxLayers is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ParallaxLayerFollowing : public ParallaxLayers, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ParallaxLayerFollowing, ACameraMoveOfDMovesTheLayerByDTimesItsFactor) {
  const MoveCase& c = GetParam();
  layer(c.factor, false, {1.0f, 0.5f, 0.0f});
  lookAt({0.5f, -0.25f, -10.0f});
  const std::vector<Piece> before = pieces();
  ASSERT_EQ(before.size(), 1u);
  lookAt(Vector3{0.5f, -0.25f, -10.0f} + c.move);
  const std::vector<Piece> after = pieces();
  ASSERT_EQ(after.size(), 1u) << "the copy left the view: make the move smaller";
  // Only the difference between two frames is compared. For the far layer a move of -3 at factor
  // 0.75 must give -2.25, and a move of 2 at 0.25 must give 0.5.
  EXPECT_NEAR(after[0].x0 - before[0].x0, c.move.x * c.factor.x, 1e-3f);
  EXPECT_NEAR(after[0].y0 - before[0].y0, c.move.y * c.factor.y, 1e-3f);
  EXPECT_NEAR(after[0].x1 - after[0].x0, 4.0f, 1e-3f) << "one copy is the picture's own size";
  EXPECT_NEAR(after[0].y1 - after[0].y0, 2.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParallaxLayerFollowing,
    ::testing::Values(MoveCase{"a layer in the world stays where it is", {0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}},
                      MoveCase{"a far layer follows by its factor on each axis", {0.75f, 0.25f}, {-3.0f, 2.0f, 0.0f}},
                      MoveCase{"a sky moves with the camera", {1.0f, 1.0f}, {40.0f, -30.0f, 0.0f}}),
    testsupport::NameOfCase{});

struct CameraX {
  const char* name;
  float x;
};
void PrintTo(const CameraX& c, std::ostream* os) { *os << c.name; }

class ParallaxLayerTiling : public ParallaxLayers, public ::testing::WithParamInterface<CameraX> {};

TEST_P(ParallaxLayerTiling, RepeatedCopiesCoverTheViewWithoutGapsOrOverlaps) {
  layer({0.3f, 0.0f}, true, {0.0f, 0.0f, 0.0f});
  lookAt({GetParam().x, 0.0f, -10.0f});
  const std::vector<Piece> drawn = pieces();
  ASSERT_FALSE(drawn.empty()) << "a repeating layer is drawn wherever the camera is";
  const float viewLeft = GetParam().x - 800.0f / k_PixelsPerUnit / 2.0f;
  const float viewRight = GetParam().x + 800.0f / k_PixelsPerUnit / 2.0f;
  // Floats grow coarser far out: near 12345.6 neighbours lie about 0.001 apart. The tolerance
  // therefore grows with the distance, to about 0.025 there, and stays at 0.002 within 1000 units.
  const float tolerance = 2e-3f * std::max(1.0f, std::abs(GetParam().x) / 1000.0f);
  EXPECT_LE(drawn.front().x0, viewLeft + tolerance);
  EXPECT_GE(drawn.back().x1, viewRight - tolerance);
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].x0, drawn[i - 1].x1, tolerance) << "copy " << i << " does not meet the one before it";
  }
  for (const Piece& p : drawn) {
    EXPECT_NEAR(p.x1 - p.x0, 4.0f, tolerance) << "every copy is whole: the pattern stays in phase";
    EXPECT_FLOAT_EQ(p.vTop, 0.0f);
    EXPECT_FLOAT_EQ(p.vBottom, 1.0f);
  }
  // The copies' phase is the layer's own place moved by the factor.
  const float phase = std::fmod(drawn.front().x0 - (-2.0f + 0.3f * GetParam().x), 4.0f);
  // At x = 7.9 a copy's left edge belongs at -2 + 2.37 = 0.37, or whole widths of 4 away from it.
  // fmod keeps the sign of its input, and a tiny rounding error can leave it just short of 4 or -4
  // instead of near 0, so both count as in phase.
  EXPECT_TRUE(std::abs(phase) < tolerance || std::abs(std::abs(phase) - 4.0f) < tolerance) << phase;
}

INSTANTIATE_TEST_SUITE_P(Table, ParallaxLayerTiling,
                         ::testing::Values(CameraX{"at the origin", 0.0f}, CameraX{"a little to the right", 7.9f},
                                           CameraX{"to the left", -13.37f}, CameraX{"far to the left", -1000.6f},
                                           CameraX{"far along a long level", 12345.6f}),
                         testsupport::NameOfCase{});

TEST_F(ParallaxLayers, StretchedRowsReachTheViewsEdgesAboveAndBelowAShortPicture) {
  ParallaxLayer* l = layer({0.0f, 0.0f}, true);
  l->extendDown = true;
  l->extendUp = true;
  lookAt({0.0f, 0.0f, -10.0f});
  std::vector<Piece> column;
  for (const Piece& p : pieces()) {
    // The half-open test picks one column even if two copies were to meet exactly at x = 0.
    if (p.x0 <= 0.0f && p.x1 > 0.0f) column.push_back(p);
  }
  std::sort(column.begin(), column.end(), [](const Piece& a, const Piece& b) { return a.y0 < b.y0; });
  ASSERT_EQ(column.size(), 3u) << "below, the picture, above";
  EXPECT_NEAR(column[0].y0, -5.0f, 1e-3f);
  EXPECT_NEAR(column[0].y1, -1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(column[0].vTop, column[0].vBottom) << "one row stretched";
  EXPECT_GT(column[0].vTop, 0.99f) << "the picture's bottom row";
  EXPECT_NEAR(column[1].y0, -1.0f, 1e-3f);
  EXPECT_NEAR(column[1].y1, 1.0f, 1e-3f);
  EXPECT_NEAR(column[2].y1, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(column[2].vTop, column[2].vBottom);
  EXPECT_LT(column[2].vTop, 0.01f) << "the picture's top row";
}

TEST_F(ParallaxLayers, ALayerIsCulledOnlyWhenItsPictureAndStretchesAreOutOfView) {
  // The picture spans y 19 to 21 while the view ends at 5, so nothing but a downward stretch can
  // bring the layer into sight.
  ParallaxLayer* l = layer({0.0f, 0.0f}, true, {0.0f, 20.0f, 0.0f});
  lookAt({0.0f, 0.0f, -10.0f});
  EXPECT_TRUE(pieces().empty()) << "a picture high above the view is not drawn";
  EXPECT_FALSE(l->isVisible());
  l->extendDown = true;
  lookAt({0.0f, 0.0f, -10.0f});
  EXPECT_FALSE(pieces().empty()) << "its stretched bottom row reaches down into the view";
  EXPECT_TRUE(l->isVisible());
}

TEST_F(ParallaxLayers, APictureTooNarrowForTheViewIsDrawnAtMostTheCapOfCopiesEvenFarOut) {
  ParallaxLayer* l = layer({0.0f, 0.0f}, true);
  // Filling 13.33 units with copies 0.01 wide would take over 1300 of them. At 3.0e7 neighbouring
  // floats are 2 apart, so adding 0.01 to a position there changes nothing, and a loop that waits
  // to pass the right edge would not end.
  l->size = {0.01f, 2.0f};
  for (const float x : {0.0f, 3.0e7f}) {
    lookAt({x, 0.0f, -10.0f});
    EXPECT_EQ(pieces().size(), static_cast<std::size_t>(ParallaxLayer::k_MaxCopies)) << "camera at " << x;
  }
}

TEST_F(ParallaxLayers, AHeadlessFrameOverAMovingCameraAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  system_->SetSkipDrawing(true);
  ParallaxLayer* sky = layer({1.0f, 1.0f}, true);
  sky->extendUp = sky->extendDown = true;
  layer({0.4f, 0.6f}, true, {0.0f, -3.0f, 0.0f})->extendDown = true;
  // These frames come before the count so that buffers which grow on first use have already grown.
  for (int i = 0; i < 10; ++i) lookAt({static_cast<float>(i), 0.0f, -10.0f});
  std::uint64_t allocations = 0;
  {
    // The counted block holds camera moves and frames alone; the result is copied out so that the
    // assertions run after counting has ended.
    const testsupport::AllocationCount counting;
    for (int i = 0; i < 60; ++i) lookAt({10.0f + 0.7f * static_cast<float>(i), 0.3f * static_cast<float>(i), -10.0f});
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(sky->isVisible()) << "the frames culled the layers as drawn ones";
}

TEST_F(ParallaxLayers, AWorldPaletteGivesTheMainCameraItsBackgroundColourOnStart) {
  auto* palette = World::CreateGameObject("palette")->AddComponent<engine::WorldPalette>();
  // The colour is set after AddComponent has returned, so the palette has to read it during the
  // frame, not while it is being added.
  palette->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
  engine_->Frame(0.02);
  EXPECT_FLOAT_EQ(camera_->backgroundColor.r, 0.2f);
  EXPECT_FLOAT_EQ(camera_->backgroundColor.g, 0.4f);
  EXPECT_FLOAT_EQ(camera_->backgroundColor.b, 0.6f);
}

}  // namespace
