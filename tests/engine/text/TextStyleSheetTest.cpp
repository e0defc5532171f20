/*
 * Checks that a named style gives text a background picture and its own colour when drawn. One
 * test reads the style from the content; the others build a label, run a frame and inspect the
 * resulting draw items, where caps and letters are separate entries told apart by texture and
 * kind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/FontAsset.h"
#include "engine/text/Text.h"
#include "engine/text/TextStyleSheet.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

class KeyCaps : public uitest::UITest {};

engine::Rect Bounds(const std::vector<engine::RenderVertex>& vertices) {
  // The extremes start inside out so that the first vertex replaces them. An empty list gives a
  // negative size.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& v : vertices) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(TextStyleSheet, ReadsTheKeyboardStyleFromTheContent) {
  const engine::TextStyleSheet::Style* keyboard = engine::TextStyleSheet::Find("keyboard");
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->background, "sprites/glyphs/key_cap.png");
  ASSERT_TRUE(keyboard->color.has_value());
  EXPECT_EQ(engine::TextStyleSheet::Find("no such style"), nullptr);
}

TEST_F(KeyCaps, AKeyNameIsDrawnOnAKeyCapWiderThanItsLettersAndBehindThem) {
  if (!engine::FontAsset::Get("DejaVuSans")) GTEST_SKIP() << "the DejaVu fonts are not installed";
  auto* label = MakeRect("Prompt", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 100});
  auto* text = label->gameObject().AddComponent<engine::Text>();
  text->SetText("Press <style=keyboard>Space</style> or <style=keyboard>K</style>");
  Frame();

  const auto& items = ui_->drawItems();
  std::vector<const engine::UIDrawItem*> caps;
  const engine::UIDrawItem* glyphs = nullptr;
  for (const auto& item : items) {
    if (item.texture == "sprites/glyphs/key_cap.png") {
      // Items are taken in draw order, so a cap found after the letters would be painted over
      // them.
      ASSERT_EQ(glyphs, nullptr) << "every cap goes before the letters on it";
      caps.push_back(&item);
    }
    if (item.kind == engine::UIDrawItem::Kind::Text && item.objectName == "Prompt") glyphs = &item;
  }
  ASSERT_EQ(caps.size(), 2u) << "one cap per key";
  ASSERT_NE(glyphs, nullptr);
  // Nine slices of two triangles each make 9 * 6 = 54 vertices.
  EXPECT_EQ(caps[0]->vertices.size(), 9u * 6u) << "sliced, so the border keeps its size";
  // Caps come in text order: Space first, then K.
  const engine::Rect wide = Bounds(caps[0]->vertices);
  const engine::Rect narrow = Bounds(caps[1]->vertices);
  EXPECT_GT(wide.width, narrow.width * 2.0f);
  EXPECT_LT(wide.x + wide.width, narrow.x) << "the two caps do not overlap";

  // The letters on a cap take the style's ink; the others keep the text's colour.
  const engine::Color ink = *engine::TextStyleSheet::Find("keyboard")->color;
  int inked = 0;
  for (const engine::RenderVertex& v : glyphs->vertices) {
    // Tested by x alone against the first cap, so K's ink on the second cap is not counted, and
    // the 30 expected below are five letters of six vertices.
    const bool onCap = v.position.x >= wide.x && v.position.x <= wide.x + wide.width;
    if (onCap && v.color.r == ink.r && v.color.g == ink.g && v.color.b == ink.b) ++inked;
    if (!onCap && v.position.x < wide.x) {
      EXPECT_EQ(v.color.r, 1.0f) << "\"Press\" stays white";
    }
  }
  EXPECT_EQ(inked, 5 * 6) << "the five letters of Space";
}

TEST_F(KeyCaps, PlainTextDrawsNoCap) {
  auto* label = MakeRect("Plain", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100});
  // The same word in plain bold, so a cap here would have come from something other than the
  // style.
  label->gameObject().AddComponent<engine::Text>()->SetText("Press <b>Space</b>");
  Frame();
  for (const auto& item : ui_->drawItems()) EXPECT_NE(item.texture, "sprites/glyphs/key_cap.png");
}

}  // namespace
