/*
 * Draws hand-built commands into a 16 x 16 frame in memory and compares its pixels with colours
 * worked out apart from the rasterizer. The table cases pair a function that fills a command with
 * one that answers, pixel by pixel, which colour is due or that the background stays; the expected
 * colours come from the same small picture the texture is made from. The tests after the table
 * cover what it can't express: clear commands, gradients, broken coordinates and drawing in bands.
 * Pixels are packed with alpha in the top byte, then red, green and blue, and y runs downwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/RasterRect.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/RasterTexture.h"
#include "engine/render/SoftwareRasterizer.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::RasterRect;
using engine::RenderVertex;
using engine::SoftwareRasterizer;

constexpr int k_Size = 16;
// Opaque (32, 64, 96): three different channels, so a swap of channels shows in a blended pixel
// too.
constexpr std::uint32_t k_Background = 0xFF204060u;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Alpha is dropped, so comparisons made through Rgb say nothing about the frame's alpha byte.
Rgb rgbOf(std::uint32_t p) { return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)}; }

// A straight-alpha picture as SDL would load it, four texels across and down, every texel its
// own colour; the texel at (3, 0) is half transparent and the one at (3, 3) fully.
struct Picture {
  // Red grows by 60 a column and green by 60 a row, so a wrong texel names its own place: (2, 1)
  // gives 0xFF783C20.
  static std::uint32_t Texel(int x, int y) {
    if (x == 3 && y == 0) return 0x80FF0000u;
    if (x == 3 && y == 3) return 0x00FFFFFFu;
    return 0xFF000000u | static_cast<std::uint32_t>(x * 60) << 16 | static_cast<std::uint32_t>(y * 60) << 8 | 0x20u;
  }
  static engine::RasterTexture Make() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 4; ++y) {
      // The pitch is in bytes and may be longer than four texels, so the row is found through a
      // byte pointer.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 4; ++x) row[x] = Texel(x, y);
    }
    engine::RasterTexture t;
    // A fatal ASSERT can't stand in a function that returns a value, so a failure here is recorded
    // and the test goes on.
    EXPECT_TRUE(t.Assign(s));
    // The surface is gone before a test draws with the texture; nothing may reach for its pixels
    // after this.
    SDL_FreeSurface(s);
    return t;
  }
};

// The straight-alpha blend SDL's renderer does, for the expected pixels.
Rgb blendOver(std::uint32_t straight, std::uint32_t dst, Color tint = Color::white()) {
  // The tint's alpha scales the source's alpha, while its colour scales only the source's
  // channels. White at half tint alpha over the background gives 255 * 0.5 + 32 * 0.5 = 143.5 in
  // red, rounded to 144; the whole pixel is (144, 160, 176).
  const double a = ((straight >> 24) & 0xFF) / 255.0 * tint.a;
  auto mix = [&](int shift, float t) {
    const double s = ((straight >> shift) & 0xFF) * t, d = (dst >> shift) & 0xFF;
    return static_cast<int>(s * a + d * (1.0 - a) + 0.5);
  };
  return {mix(16, tint.r), mix(8, tint.g), mix(0, tint.b)};
}

// (x0, y0) is the top left corner and takes (u0, v0); passing u0 > u1 or v0 > v1 mirrors the
// picture.
void quad(DrawCommand& c, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          Color color = Color::white()) {
  // As the renderers make them: bottom-left, bottom-right, top-right; bottom-left, top-right, top-left.
  const RenderVertex a{{x0, y1}, color, {u0, v1}}, b{{x1, y1}, color, {u1, v1}};
  const RenderVertex d{{x1, y0}, color, {u1, v0}}, e{{x0, y0}, color, {u0, v0}};
  // Appended, not assigned, so one command can hold several quads. The two triangles share the
  // diagonal from bottom left to top right.
  c.vertices.insert(c.vertices.end(), {a, b, d, a, d, e});
}

// A square turned 45 degrees about its centre, as two triangles.
void diamond(DrawCommand& c, float cx, float cy, float r, Color color = Color::white()) {
  // r is half the diagonal. Both triangles share the upright line from top to bottom, which puts
  // an inner edge where a test can lay it on pixel centres.
  const RenderVertex top{{cx, cy - r}, color, {0, 0}}, right{{cx + r, cy}, color, {1, 0}};
  const RenderVertex bottom{{cx, cy + r}, color, {1, 1}}, left{{cx - r, cy}, color, {0, 1}};
  c.vertices.insert(c.vertices.end(), {top, right, bottom, top, bottom, left});
}

class Frame {
 public:
  Frame() : pixels_(k_Size * k_Size, k_Background) {}
  engine::RasterTarget target() { return {pixels_.data(), k_Size, k_Size, k_Size}; }
  std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * k_Size + x)]; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // The command's own clip is narrowed to the given rows, so a caller can draw one band at a time.
  // Draws add up: a second one blends over what the first left.
  void Draw(const DrawCommand& c, const engine::RasterTexture* t, RasterRect rows = {0, 0, k_Size, k_Size}) {
    SoftwareRasterizer::Draw(target(), c, t, SoftwareRasterizer::ClipOf(c, k_Size, k_Size).Intersect(rows));
  }
  // A pixel painted in exactly the background colour isn't counted.
  int Changed() const {
    int n = 0;
    for (std::uint32_t p : pixels_) n += p != k_Background;
    return n;
  }

 private:
  std::vector<std::uint32_t> pixels_;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
  // The tolerance holds for each channel by itself and includes its limit; it leaves room for
  // rounding in the blend.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// One draw and the pixels it must give: checked at every pixel of the frame.
struct DrawCase {
  std::string name;
  bool textured = true;  // drawn with the picture, else in the corners' colours
  std::function<void(DrawCommand&)> make;
  // The expected colour at a pixel; nothing: left as it was.
  std::function<std::optional<Rgb>(int x, int y)> expect;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the object's raw
// bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

std::optional<Rgb> texelOver(int tx, int ty, Color tint = Color::white()) {
  return blendOver(Picture::Texel(tx, ty), k_Background, tint);
}

std::vector<DrawCase> drawCases() {
  return {
      {"OpaqueQuadCopiesTexelsOneToOne", true, [](DrawCommand& c) { quad(c, 2, 3, 6, 7, 0, 0, 1, 1); },
       [](int x, int y) -> std::optional<Rgb> {
         if (x < 2 || x >= 6 || y < 3 || y >= 7) return std::nullopt;
         // One texel a pixel: (5, 3) reads the half transparent texel (3, 0) and blends to (144,
         // 32, 48), while (5, 6) reads the clear one and keeps the background.
         return texelOver(x - 2, y - 3);
       }},
      {"ScaledQuadRepeatsEachTexelOverItsShare", true, [](DrawCommand& c) { quad(c, 0, 0, 12, 8, 0, 0, 1, 1); },
       [](int x, int y) -> std::optional<Rgb> {
         if (x >= 12 || y >= 8) return std::nullopt;
         // Each texel covers 3 x 2 pixels: (4, 5) reads texel (1, 2).
         return texelOver(x / 3, y / 2);
       }},
      {"FlippedQuadReadsTheTextureBackwards", true, [](DrawCommand& c) { quad(c, 4, 4, 8, 8, 1, 1, 0, 0); },
       [](int x, int y) -> std::optional<Rgb> {
         if (x < 4 || x >= 8 || y < 4 || y >= 8) return std::nullopt;
         return texelOver(7 - x, 7 - y);
       }},
      {"TintedTranslucentQuadMultipliesAndBlends", true,
       [](DrawCommand& c) { quad(c, 0, 0, 4, 4, 0, 0, 1, 1, Color(1.0f, 0.5f, 0.25f, 0.6f)); },
       [](int x, int y) -> std::optional<Rgb> {
         if (x >= 4 || y >= 4) return std::nullopt;
         // Pixel (1, 1) has texel (60, 60, 32); tinted and blended at 0.6 it becomes (49, 44, 43).
         return texelOver(x, y, Color(1.0f, 0.5f, 0.25f, 0.6f));
       }},
      {"QuadEdgesBetweenPixelsCoverTheCentresInside", true, [](DrawCommand& c) { quad(c, 1.4f, 2.6f, 5.5f, 4.5f, 0, 0, 1, 1); },
       [](int x, int y) -> std::optional<Rgb> {
         // The columns whose centres lie in 1.4 .. 5.5, the one row whose centre lies in 2.6 .. 4.5.
         if (x < 1 || x >= 5 || y != 3) return std::nullopt;
         // Centres 1.5 to 4.5 fall on texels 0, 1, 2 and 3, and row centre 3.5 on texel row 1 (0.9
         // / 1.9 * 4 = 1.89). Centres 5.5 and 4.5 lie exactly on the right and bottom edges and
         // stay out.
         return texelOver(std::min(3, static_cast<int>((x + 0.5f - 1.4f) / 4.1f * 4)), 1);
       }},
      {"MaskClipKeepsTheQuadInsideIt", true,
       [](DrawCommand& c) {
         quad(c, 0, 0, 8, 8, 0, 0, 1, 1);
         c.clipped = true;
         c.clip = {2.5f, 3.0f, 3.2f, 2.0f};  // taken outwards: 2..6 x 3..5
       },
       [](int x, int y) -> std::optional<Rgb> {
         if (x < 2 || x >= 6 || y < 3 || y >= 5) return std::nullopt;
         // The clip cuts the quad without moving its texture: the first visible pixel (2, 3) shows
         // texel (1, 1), not (0, 0).
         return texelOver(x / 2, y / 2);
       }},
      {"UntexturedTriangleFillsTheCentresInside", false,
       [](DrawCommand& c) {
         const Color red(1, 0, 0, 1);
         c.vertices = {{{0, 0}, red, {}}, {{8, 0}, red, {}}, {{0, 8}, red, {}}};
       },
       [](int x, int y) -> std::optional<Rgb> {
         // A centre is inside when (x + 0.5) + (y + 0.5) < 8. Those with x + y = 7 lie exactly on
         // the slanted edge and are left out.
         if (x + y >= 7) return std::nullopt;
         return Rgb{255, 0, 0};
       }},
      {"TurnedSquareOfTwoHalfClearTrianglesBlendsEveryPixelOnce", false,
       // The shared edge runs down the centres of column 7, which belong to one side only.
       [](DrawCommand& c) { diamond(c, 7.5f, 8, 5.3f, Color(1, 1, 1, 0.5f)); },
       [](int x, int y) -> std::optional<Rgb> {
         if (std::abs(x + 0.5f - 7.5f) + std::abs(y + 0.5f - 8) >= 5.3f) return std::nullopt;
         // A pixel of the shared edge blended twice would reach about 200 in red instead of 144,
         // far outside the tolerance; one missed would stay background.
         return blendOver(0xFFFFFFFFu, k_Background, Color(1, 1, 1, 0.5f));
       }},
      {"TurnedTexturedSquareSamplesTheTexelUnderEachCentre", true, [](DrawCommand& c) { diamond(c, 8.25f, 8, 5.7f); },
       [](int x, int y) -> std::optional<Rgb> {
         const float dx = x + 0.5f - 8.25f, dy = y + 0.5f - 8;
         if (std::abs(dx) + std::abs(dy) >= 5.7f) return std::nullopt;
         // The picture's corners sit at the diamond's top (0, 0), right (1, 0) and left (0, 1).
         const float u = (dx + dy + 5.7f) / 11.4f, v = (dy - dx + 5.7f) / 11.4f;
         // Pixel (8, 8) has dx 0.25 and dy 0.5, so u is 0.57 and v 0.52: texel (2, 2). The clamp
         // keeps a coordinate rounded to the picture's very edge within its four texels.
         return texelOver(std::clamp(static_cast<int>(u * 4), 0, 3), std::clamp(static_cast<int>(v * 4), 0, 3));
       }},
      {"AdjacentQuadsAtFractionalEdgesMeetWithoutSeamOrOverlap", true,
       [](DrawCommand& c) {
         const Color half(1, 1, 1, 0.5f);
         c.vertices.clear();
         // One fixed texture point, texel (0, 0), gives both quads a single colour, so only
         // coverage can make pixels differ. The joint at 5.7 leaves column 5 (centre 5.5) to the
         // first quad and column 6 to the second.
         quad(c, 1.3f, 1.0f, 5.7f, 9.0f, 0.1f, 0.1f, 0.1f, 0.1f, half);
         quad(c, 5.7f, 1.0f, 9.2f, 9.0f, 0.1f, 0.1f, 0.1f, 0.1f, half);
       },
       [](int x, int y) -> std::optional<Rgb> {
         if (x < 1 || x >= 9 || y < 1 || y >= 9) return std::nullopt;
         return texelOver(0, 0, Color(1, 1, 1, 0.5f));
       }},
  };
}

class SoftwareRasterizerDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(SoftwareRasterizerDraws, EveryPixelAsSdlsRendererWouldDrawIt) {
  const engine::RasterTexture texture = Picture::Make();
  DrawCommand c;
  GetParam().make(c);
  Frame frame;
  frame.Draw(c, GetParam().textured ? &texture : nullptr);
  for (int y = 0; y < k_Size; ++y) {
    for (int x = 0; x < k_Size; ++x) {
      const std::optional<Rgb> want = GetParam().expect(x, y);
      if (!want) {
        // Compared exactly, alpha included: outside the shape not even a rounding step is allowed.
        EXPECT_EQ(frame.at(x, y), k_Background) << "pixel " << x << ", " << y << " lies outside";
      } else {
        EXPECT_TRUE(near(rgbOf(frame.at(x, y)), *want)) << "pixel " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SoftwareRasterizerDraws, ::testing::ValuesIn(drawCases()), testsupport::NameOfCase{});

TEST(SoftwareRasterizer, ACommandWhoseEveryCornerIsClearIsInvisible) {
  DrawCommand fade;
  quad(fade, 0, 0, 16, 16, 0, 0, 1, 1, Color(0, 0, 0, 0.0f));
  EXPECT_TRUE(SoftwareRasterizer::Invisible(fade));
  // Index 4 is the top right corner in the second triangle; its twin at index 2 stays clear, so
  // looking at the first triangle alone would miss it.
  fade.vertices[4].color.a = 0.01f;  // one corner shows a little: a gradient that must be drawn
  EXPECT_FALSE(SoftwareRasterizer::Invisible(fade));
}

TEST(SoftwareRasterizer, GradientTriangleBlendsItsCornersColours) {
  DrawCommand c;
  c.vertices = {{{0, 0}, Color(1, 0, 0, 1), {}}, {{16, 0}, Color(0, 1, 0, 1), {}}, {{0, 16}, Color(0, 0, 1, 1), {}}};
  Frame frame;
  frame.Draw(c, nullptr);
  // Near each corner its own colour leads; half way along the top edge red and green share.
  const Rgb nearRed = rgbOf(frame.at(0, 0)), middle = rgbOf(frame.at(7, 0));
  EXPECT_GT(nearRed.r, 230);
  EXPECT_GT(rgbOf(frame.at(14, 0)).g, 200);
  EXPECT_GT(rgbOf(frame.at(0, 14)).b, 200);
  // The centre (7.5, 0.5) weighs red 0.5, green 0.469 and blue 0.031, which gives (127, 119, 7).
  EXPECT_TRUE(near(middle, {int(255 * (1 - 7.5 / 16 - 0.5 / 16)), int(255 * 7.5 / 16), int(255 * 0.5 / 16)}, 3));
}

TEST(SoftwareRasterizer, DamagedCoordinatesDrawNothingAndNeverCrash) {
  const engine::RasterTexture texture = Picture::Make();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  DrawCommand c;
  // Both triangles use the bottom left corner, so the NaN reaches each of them. The three vertices
  // pushed next form one more triangle, with infinite corners.
  quad(c, nan, 0, 8, 8, 0, 0, 1, 1);
  c.vertices.push_back({{inf, 0}, Color::white(), {0, 0}});
  c.vertices.push_back({{0, -inf}, Color::white(), {0, 0}});
  c.vertices.push_back({{4, 4}, Color::white(), {0, 0}});
  // Finite but huge: the product of two such coordinates, 1e60, overflows a float. It comes last,
  // so drawing must carry on past the broken triangles to reach it.
  quad(c, -1e30f, -1e30f, 1e30f, 1e30f, 0, 0, 1e30f, 1);  // everything, with a texture stretched past reason
  Frame frame;
  frame.Draw(c, &texture);
  EXPECT_NE(frame.at(0, 0), k_Background) << "the huge quad still covers the frame";
}

// The frame drawn in bands (as the worker threads draw it) is the frame drawn whole.
TEST(SoftwareRasterizer, DrawingInBandsGivesTheSamePictureAsDrawingWhole) {
  const engine::RasterTexture texture = Picture::Make();
  std::vector<DrawCommand> commands(4);
  // Reaches past the frame on its four sides, so a band's first row never coincides with the
  // quad's own top edge.
  quad(commands[0], -3.3f, -2.1f, 19.7f, 18.2f, 0, 0, 1, 1);
  diamond(commands[1], 7.6f, 8.3f, 6.1f, Color(0.5f, 1, 1, 0.7f));
  quad(commands[2], 2.2f, 5.5f, 13.9f, 11.1f, 1, 0, 0, 1, Color(1, 1, 1, 0.4f));
  commands[3].vertices = {{{1.2f, 14.9f}, Color(1, 0, 0, 0.5f), {0, 1}},
                          {{15.1f, 0.7f}, Color(0, 1, 0, 1), {1, 0}},
                          {{9.4f, 15.6f}, Color(0, 0, 1, 0.8f), {1, 1}}};
  Frame whole, banded;
  for (const DrawCommand& c : commands) whole.Draw(c, &texture);
  // Uneven cuts, with a band of a single row (7 to 8). Each cut ends one band and starts the next,
  // so a row drawn twice or skipped would show in the translucent commands.
  const int cuts[] = {0, 3, 7, 8, 13, k_Size};
  for (const DrawCommand& c : commands) {
    for (int b = 0; b + 1 < static_cast<int>(std::size(cuts)); ++b) banded.Draw(c, &texture, {0, cuts[b], k_Size, cuts[b + 1]});
  }
  // Two empty frames would also be equal; this makes sure there is a picture to compare.
  EXPECT_GT(whole.Changed(), k_Size * k_Size / 2);
  // No tolerance here: a pixel's value must not depend on the row its band starts at.
  EXPECT_EQ(whole.pixels(), banded.pixels());
}

}  // namespace
