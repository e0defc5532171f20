/*
 * Runs the rich text parser over short strings and compares its output in a compact text form. The
 * helpers turn a list of parsed elements into one string that shows the characters, the sprites
 * and each change of style, so a whole expectation fits on a line. The cases cover valid nesting,
 * markup that has to stay visible as text, damaged UTF-8, and escaped text that must come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/text/RichText.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/SpriteSet.h"

namespace texttest {
namespace {

std::string hex(const engine::Color& c) {
  char buf[16];
  // Adding 0.5 rounds to the nearest byte, since the cast truncates: a channel stored slightly
  // under 136/255 must still print as 88.
  auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

// Joins the active style parts with commas in a fixed order, so two elements with equal markup
// give equal keys. An element with no style gives an empty key, which appears as {} in the
// expectations.
std::string styleKey(const engine::RichTextElement& e) {
  std::string key;
  auto add = [&key](const std::string& part) { key += (key.empty() ? "" : ",") + part; };
  if (e.bold) add("b");
  if (e.color) add("c=" + hex(*e.color));
  switch (e.size.mode) {
    case engine::RichTextElement::Size::Mode::Pixels:
      add("s=" + std::to_string(static_cast<int>(e.size.value)) + "px");
      break;
    case engine::RichTextElement::Size::Mode::Percent:
      add("s=" + std::to_string(static_cast<int>(e.size.value)) + "%");
      break;
    case engine::RichTextElement::Size::Mode::Delta:
      add("s=" + std::to_string(static_cast<int>(e.size.value)) + "d");
      break;
    case engine::RichTextElement::Size::Mode::Inherit:
      break;
  }
  if (e.noBreak) add("nobr");
  if (!e.style.empty()) add("st=" + e.style);
  return key;
}

// Elements as text, with "{style}" wherever the markup in effect changes and "[name]" for sprites.
std::string Describe(const std::vector<engine::RichTextElement>& elements) {
  std::string out;
  // No style key equals this start value, so the first element prints its style even when that is
  // empty.
  std::string last = "\x01";
  for (const auto& e : elements) {
    const std::string key = styleKey(e);
    if (key != last) out += "{" + key + "}";
    last = key;
    if (e.sprite) {
      out += "[" + e.sprite->name + "]";
    } else if (e.codepoint < 0x80) {
      out += static_cast<char>(e.codepoint);
    } else {
      out += "?";
    }
  }
  return out;
}

engine::SpriteSet Glyphs() {
  engine::SpriteSet set;
  engine::SpriteGlyph pause;
  pause.name = "Pause";
  set.sprites.push_back(pause);
  return set;
}

TEST(RichTextParsing, TagsNestAndUnknownOrBrokenMarkupStaysAsText) {
  const engine::SpriteSet glyphs = Glyphs();
  struct Case {
    const char* text;
    const char* expected;
  };
  // Short colours double each digit, so #00F8 reads as 0000ff88. Closing an inner tag brings back
  // the outer value, as in the size case that goes from 10 to 30 pixels. In <<b>x the first
  // bracket is text and the second still opens a tag.
  const Case cases[] = {
      {"plain", "{}plain"},
      {"a<b>b</b>c", "{}a{b}b{}c"},
      {"<B>up</b>", "{b}up"},
      {"<b>x<color=#FF0000>y</color>z</b>", "{b}x{b,c=ff0000ff}y{b}z"},
      {"<color=red>r<color=#00F8>b</color>r</color>", "{c=ff0000ff}r{c=0000ff88}b{c=ff0000ff}r"},
      {"<color=\"#11223344\">q", "{c=11223344}q"},
      {"<size=50%>a</size><size=+2>b</size><size=20>c</size>d", "{s=50%}a{s=2d}b{s=20px}c{}d"},
      {"<size=30><size=10>in</size>out", "{s=10px}in{s=30px}out"},
      {"<nobr>A B</nobr> C", "{nobr}A B{} C"},
      {"<style=keyboard>A</style>", "{st=keyboard}A"},
      {"Press <sprite name=\"Pause\"> now", "{}Press [Pause] now"},
      {"<sprite name=Pause>", "{}[Pause]"},
      {"<i>no</i>", "{}<i>no</i>"},
      {"</b>x", "{}</b>x"},
      {"<color=nope>x</color>", "{}<color=nope>x</color>"},
      {"<size=abc>x", "{}<size=abc>x"},
      {"a < b > c", "{}a < b > c"},
      {"open <b", "{}open <b"},
      {"<<b>x", "{}<{b}x"},
      {"<noparse><b></noparse>x", "{}<b>x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(engine::RichTextParser::Parse(c.text, true, &glyphs)), c.expected) << c.text;
  }
}

TEST(RichTextParsing, AMissingSpriteIsShownAsItsTagWithAWarning) {
  const engine::SpriteSet glyphs = Glyphs();
  engine::LogCapture log;
  EXPECT_EQ(Describe(engine::RichTextParser::Parse("<sprite name=\"Jump\">", true, &glyphs)), "{}<sprite name=\"Jump\">");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Jump'"));
  EXPECT_EQ(Describe(engine::RichTextParser::Parse("<sprite name=\"Pause\">", true, nullptr)), "{}<sprite name=\"Pause\">");
}

TEST(RichTextParsing, MarkupSwitchedOffKeepsEveryCharacter) {
  EXPECT_EQ(Describe(engine::RichTextParser::Parse("<b>x</b>", false, nullptr)), "{}<b>x</b>");
}

TEST(RichTextParsing, DecodesUtf8AndSurvivesBrokenBytes) {
  auto elements = engine::RichTextParser::Parse("\xC3\xA9t\xC3", true, nullptr);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].codepoint, U'\u00E9');
  EXPECT_EQ(elements[1].codepoint, U't');
  // Source positions count bytes: the accented letter takes two, so t is at 2. The lone lead byte
  // at the end becomes the replacement character.
  EXPECT_EQ(elements[1].sourceIndex, 2);
  EXPECT_EQ(elements[2].codepoint, U'\uFFFD');
}

TEST(RichTextEscaping, OutsideTextShowsExactlyAsWritten) {
  const engine::SpriteSet glyphs = Glyphs();
  // The second name closes a noparse tag itself, so escaping by a plain noparse wrapper would let
  // its size tag take effect.
  const char* names[] = {"<b>Bob</b>", "</noparse><size=200>x", "<sprite name=\"Pause\">", "a<noparse>b", "plain", ""};
  for (const char* name : names) {
    const std::string inRow = "1. " + engine::RichText::Escape(name);
    EXPECT_EQ(Describe(engine::RichTextParser::Parse(inRow, true, &glyphs)), "{}1. " + std::string(name)) << name;
  }
}

}  // namespace
}  // namespace texttest
