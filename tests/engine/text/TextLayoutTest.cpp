/*
 * Checks how text is broken into lines, aligned, sized and turned into quads, using a real font.
 * The fixture holds the font, settings and optional sprites that its Lay helper passes to the
 * layout builder, so a test changes those members before calling it. Several expected widths are
 * measured with the same font through WidthOf rather than written as numbers. Positions have y
 * growing upwards, with the bottom of the rectangle at 0.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/text/FontAsset.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/SpriteSet.h"
#include "engine/text/TextLayout.h"

namespace texttest {
namespace {

using engine::TextLayout;
using engine::TextSettings;

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = engine::FontAsset::Get("DejaVuSans");
    if (!font_) GTEST_SKIP() << "the DejaVu fonts (fonts-dejavu-core) are not installed";
    settings_.fontSize = 20.0f;
  }
  // Reads settings_ and sprites_ at the time of the call; with no sprite set, a null pointer is
  // passed.
  TextLayout Lay(const std::string& text, engine::Vector2 rect) {
    return TextLayout::Build(text, settings_, *font_, sprites_.get(), rect);
  }
  // The characters of each line, as text (sprites as '#').
  static std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
      std::string s;
      for (int i = line.firstCharacter; i <= line.lastCharacter; ++i) {
        const auto& c = layout.characters[static_cast<std::size_t>(i)];
        s += c.sprite ? '#' : static_cast<char>(c.character);
      }
      out.push_back(s);
    }
    return out;
  }
  // Measures on a copy with wrapping off, so the text stays on one line and the fixture's settings
  // are untouched. The result is for the current font size, so measure again after changing it.
  float WidthOf(const std::string& text) {
    TextSettings one = settings_;
    one.wrapping = false;
    return TextLayout::Build(text, one, *font_, sprites_.get(), {10000, 1000}).lines[0].width;
  }

  std::shared_ptr<engine::FontAsset> font_;
  std::shared_ptr<engine::SpriteSet> sprites_;
  TextSettings settings_;
};

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndHonoursNoBreak) {
  // Room for "xx aaa" and one unit more, so bbb has to wrap. The space at the break stays on the
  // first line, and the no-break run moves down whole instead of splitting at its inner space.
  const float room = WidthOf("xx aaa") + 1.0f;
  EXPECT_EQ(LineTexts(Lay("xx aaa bbb", {room, 500})), (std::vector<std::string>{"xx aaa ", "bbb"}));
  EXPECT_EQ(LineTexts(Lay("xx <nobr>aaa bbb</nobr>", {room, 500})), (std::vector<std::string>{"xx ", "aaa bbb"}));

  const float narrow = WidthOf("abcd") + 1.0f;
  TextLayout word = Lay("abcdefghij", {narrow, 500});
  ASSERT_GT(word.lines.size(), 1u);
  // Joining the lines again shows that breaking inside a word neither loses nor repeats a letter.
  std::string joined;
  for (const auto& line : LineTexts(word)) joined += line;
  EXPECT_EQ(joined, "abcdefghij");
  for (const auto& line : word.lines) EXPECT_LE(line.width, narrow);

  // A no-break run longer than the line overflows rather than splitting.
  TextLayout kept = Lay("<nobr>abcdefghij</nobr>", {narrow, 500});
  EXPECT_EQ(kept.lines.size(), 1u);
  EXPECT_FALSE(kept.fits);

  // With wrapping off the newline is the sole break, so two lines remain.
  settings_.wrapping = false;
  EXPECT_EQ(Lay("xx aaa bbb\nc", {room, 500}).lines.size(), 2u);
}

TEST_F(TextLayoutTest, LineBreaksAndEmptyLinesStepDownEvenly) {
  TextLayout layout = Lay("a\n\nb", {300, 300});
  ASSERT_EQ(layout.lines.size(), 3u);
  const float step1 = layout.lines[0].baseline - layout.lines[1].baseline;
  const float step2 = layout.lines[1].baseline - layout.lines[2].baseline;
  EXPECT_GT(step1, 0.0f);
  EXPECT_NEAR(step1, step2, 0.01f);
  // Index 1 is the first newline: it keeps a place in the character list but draws nothing.
  EXPECT_FALSE(layout.characters[1].isVisible);
}

TEST_F(TextLayoutTest, AlignsLinesInTheRectangle) {
  const engine::Vector2 rect{300, 200};
  const float width = WidthOf("Hi there");
  struct Case {
    TextSettings::HorizontalAlignment h;
    TextSettings::VerticalAlignment v;
    float lineStart;
  };
  // In a rectangle 300 wide the free space is 300 - width: none of it goes before a left-aligned
  // line, half before a centred one and the whole before a right-aligned one.
  const Case cases[] = {
      {TextSettings::HorizontalAlignment::Left, TextSettings::VerticalAlignment::Top, 0.0f},
      {TextSettings::HorizontalAlignment::Center, TextSettings::VerticalAlignment::Middle, (300.0f - width) / 2},
      {TextSettings::HorizontalAlignment::Right, TextSettings::VerticalAlignment::Bottom, 300.0f - width},
  };
  for (const auto& c : cases) {
    settings_.horizontalAlignment = c.h;
    settings_.verticalAlignment = c.v;
    TextLayout layout = Lay("Hi there", rect);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& line = layout.lines[0];
    EXPECT_NEAR(layout.characters[0].origin, c.lineStart, 0.01f);
    const float top = line.baseline + line.ascent;
    const float bottom = line.baseline - line.descent;
    switch (c.v) {
      case TextSettings::VerticalAlignment::Top:
        EXPECT_NEAR(top, rect.y, 0.01f);
        break;
      case TextSettings::VerticalAlignment::Middle:
        // Equal gaps above and below mean the line is centred by its ascent and descent, not by
        // its baseline.
        EXPECT_NEAR(rect.y - top, bottom, 0.01f);
        break;
      case TextSettings::VerticalAlignment::Bottom:
        EXPECT_NEAR(bottom, 0.0f, 0.01f);
        break;
    }
  }
  // Trailing blanks do not push a right-aligned line left.
  settings_.horizontalAlignment = TextSettings::HorizontalAlignment::Right;
  EXPECT_NEAR(Lay("Hi there   ", rect).characters[0].origin, 300.0f - width, 0.01f);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
  settings_.autoSize = true;
  settings_.fontSizeMin = 10.0f;
  settings_.fontSizeMax = 100.0f;
  // Without wrapping the whole phrase must fit on one line, so a larger size cannot be gained by
  // breaking it.
  settings_.wrapping = false;
  const engine::Vector2 rect{200, 60};
  TextLayout layout = Lay("Hello world", rect);
  EXPECT_TRUE(layout.fits);
  EXPECT_GT(layout.fontSize, 10.0f);
  EXPECT_LT(layout.fontSize, 100.0f);
  const auto elements = engine::RichTextParser::Parse("Hello world", true, nullptr);
  // Building directly at a size 0.1 larger must fail to fit, which pins the search result to
  // within 0.1 of the largest size.
  EXPECT_FALSE(TextLayout::BuildAtSize(elements, settings_, *font_, rect, layout.fontSize + 0.1f).fits);

  EXPECT_FLOAT_EQ(Lay("Hi", {2000, 500}).fontSize, 100.0f) << "all of it fits at the maximum";
  EXPECT_FLOAT_EQ(Lay("Hello world", {5, 5}).fontSize, 10.0f) << "nothing fits: the minimum";

  // Damaged limits are held to sane sizes rather than looping or overflowing.
  settings_.fontSizeMax = std::numeric_limits<float>::quiet_NaN();
  // Comparisons with NaN are false, so a NaN result would fail the range check too. The huge
  // maximum below must lead to the same size.
  const float fromNaN = Lay("Hi", {300, 100}).fontSize;
  EXPECT_TRUE(fromNaN >= 10.0f && fromNaN < 300.0f) << fromNaN;
  settings_.fontSizeMax = 1e30f;
  EXPECT_FLOAT_EQ(Lay("Hi", {300, 100}).fontSize, fromNaN);
  settings_.fontSizeMax = 100.0f;

  settings_.wrapping = true;
  TextLayout wrapped = Lay("one two three four five six", {200, 200});
  EXPECT_TRUE(wrapped.fits);
  EXPECT_GT(wrapped.lines.size(), 1u);
}

TEST_F(TextLayoutTest, CharactersCarryQuadsThatScaleWithSize) {
  TextLayout small = Lay("AV b", {1000, 200});
  settings_.fontSize = 40.0f;
  TextLayout large = Lay("AV b", {1000, 200});
  ASSERT_EQ(small.characters.size(), 4u);
  const auto& a = small.characters[0];
  EXPECT_TRUE(a.isVisible);
  EXPECT_FALSE(small.characters[2].isVisible) << "a space draws nothing";
  EXPECT_LT(a.vertices[0].y, a.vertices[1].y) << "bottom-left below top-left";
  EXPECT_LT(a.vertices[1].x, a.vertices[2].x) << "top-left left of top-right";
  EXPECT_FLOAT_EQ(a.vertices[0].x, a.vertices[1].x);
  EXPECT_NEAR(a.vertices[0].y, a.baseline, 1.0f) << "A sits on the baseline";
  EXPECT_NEAR(large.characters[3].xAdvance, 2.0f * small.characters[3].xAdvance, 0.05f);
  EXPECT_NEAR(large.MaxX() - large.MinX(), 2.0f * (small.MaxX() - small.MinX()), 0.05f);
  EXPECT_EQ(a.atlas, &font_->atlas());

  // The quad's atlas rectangle holds ink.
  SDL_Surface* atlas = font_->atlas().surface();
  ASSERT_NE(atlas, nullptr);
  int inked = 0;
  SDL_LockSurface(atlas);
  const auto* pixels = static_cast<const Uint8*>(atlas->pixels);
  // The uvs are pixel positions with y growing down, so corner 1 is the top left, and the scan
  // runs down to corner 0 and right to corner 2.
  for (int y = static_cast<int>(a.uvs[1].y); y < static_cast<int>(a.uvs[0].y); ++y) {
    for (int x = static_cast<int>(a.uvs[1].x); x < static_cast<int>(a.uvs[2].x); ++x) {
      // Four bytes per pixel, the fourth one tested for ink: pixel 2 of row 1 is read at pitch +
      // 11.
      if (pixels[y * atlas->pitch + x * 4 + 3] > 0) ++inked;
    }
  }
  SDL_UnlockSurface(atlas);
  EXPECT_GT(inked, 20);

  // Bold and colour come from the markup; the text's alpha still applies.
  settings_.color = engine::Color(1, 1, 1, 0.5f);
  TextLayout styled = Lay("a<b><color=#FF0000>a</color></b>", {1000, 200});
  ASSERT_EQ(styled.characters.size(), 2u);
  EXPECT_TRUE(styled.characters[1].bold);
  EXPECT_NE(styled.characters[0].uvs[1].x, styled.characters[1].uvs[1].x) << "bold has its own glyphs";
  EXPECT_FLOAT_EQ(styled.characters[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(styled.characters[1].color.g, 0.0f);
  EXPECT_FLOAT_EQ(styled.characters[1].color.a, 0.5f);
}

TEST_F(TextLayoutTest, InlineSpritesTakeTheirEmMeasures) {
  sprites_ = std::make_shared<engine::SpriteSet>();
  engine::SpriteGlyph pause;
  pause.name = "Pause";
  pause.sprite = "Glyphs[pause]";
  pause.size = {1.5f, 1.0f};
  pause.offset = {0.0f, -0.25f};
  pause.advance = 1.6f;
  sprites_->sprites.push_back(pause);
  // Sprite measures are in em, and the font size is 20: width 1.5 * 20 = 30, offset -0.25 * 20 =
  // -5 and advance 1.6 * 20 = 32.
  TextLayout layout = Lay("a<sprite name=\"Pause\">b", {1000, 200});
  ASSERT_EQ(layout.characters.size(), 3u);
  const auto& s = layout.characters[1];
  ASSERT_NE(s.sprite, nullptr);
  EXPECT_EQ(s.sprite->sprite, "Glyphs[pause]");
  EXPECT_TRUE(s.isVisible);
  EXPECT_NEAR(s.vertices[2].x - s.vertices[0].x, 30.0f, 0.01f);
  EXPECT_NEAR(s.vertices[0].y, s.baseline - 5.0f, 0.01f);
  EXPECT_NEAR(layout.characters[2].origin - s.origin, 32.0f, 0.5f) << "advance 1.6 em plus any kerning";
}

TEST_F(TextLayoutTest, TruncateHidesLinesBelowTheRectangle) {
  settings_.overflow = TextSettings::Overflow::Truncate;
  const float lineHeight = Lay("a\nb", {100, 1000}).lines[0].baseline - Lay("a\nb", {100, 1000}).lines[1].baseline;
  // A height of 2.2 lines holds two and cuts the third. Newlines take places in the list, so a, b
  // and c are at 0, 2 and 4; the hidden line is still laid out.
  TextLayout layout = Lay("a\nb\nc", {100, lineHeight * 2.2f});
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_TRUE(layout.characters[0].isVisible);
  EXPECT_TRUE(layout.characters[2].isVisible);
  EXPECT_FALSE(layout.characters[4].isVisible);
  EXPECT_TRUE(layout.truncated);

  settings_.overflow = TextSettings::Overflow::Overflow;
  EXPECT_TRUE(Lay("a\nb\nc", {100, lineHeight * 2.2f}).characters[4].isVisible);
}

TEST(FontFamilies, AnUnknownFamilyFallsBackToTheDefault) {
  auto fallback = engine::FontAsset::Get("NoSuchFamily");
  auto standard = engine::FontAsset::Get("DejaVuSans");
  if (!standard) GTEST_SKIP() << "the DejaVu fonts are not installed";
  // Both are pointers, so equality means the same font object, not just a similar one.
  EXPECT_EQ(fallback, standard);
}

}  // namespace
}  // namespace texttest
