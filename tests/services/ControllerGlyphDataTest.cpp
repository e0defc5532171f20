/*
 * Checks how a glyph set picks the picture for a controller element, and how a set is tied to its
 * hardware. Custom sets are built from a JSON document or by hand and carry their own guid, while
 * joystick sets take guid and element names from a joystick definition. Lookups go by element id
 * first, then by axis type and range, and give a null pointer when nothing fits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/LogCapture.h"
#include "engine/input/TouchController.h"
#include "services/CustomGlyphData.h"
#include "services/JoystickGlyphData.h"

namespace {
using engine::AxisRange;
using engine::AxisType;
using Velmora::ControllerGlyphData;
using Velmora::CustomGlyphData;
using Velmora::JoystickGlyphData;

engine::Sprite Pic(const std::string& name) {
  return engine::Sprite::FromPath("sprites/glyphs/" + name + ".png");
}

// The shape the glyph text reads: a custom set for the touch controller, from its document.
std::shared_ptr<CustomGlyphData> TouchSet() {
  // The guid is spliced in from TouchController, so the document follows that type. Id 0 appears
  // twice on purpose, the second time with another picture, to show which entry wins.
  const std::string text = R"({"type": "CustomGlyphData", "fields": {
      "hardwareGuid": {"serializedGuid": ")" +
                           engine::TouchController::TypeGuid().ToString() + R"("},
      "glyphs": [
        {"name": "Left Stick X", "elementIdentifierId": 0, "glyph": "sprites/glyphs/stick.png",
         "glyphFull": "sprites/glyphs/stick_full.png", "glyphNegative": "sprites/glyphs/stick_left.png"},
        {"name": "Menu Button", "elementIdentifierId": 4, "glyph": "sprites/glyphs/menu.png"},
        {"name": "Left Stick X again", "elementIdentifierId": 0, "glyph": "sprites/glyphs/other.png"}]}})";
  // The cast gives null if the loader returns nothing or another type, so callers assert on the
  // result before using it.
  return std::dynamic_pointer_cast<CustomGlyphData>(engine::DataAsset::FromJson(text, "glyphs/Touch.json"));
}

// Null gets a word of its own, which keeps "no picture found" apart from a sprite whose path is
// empty.
std::string PathOf(const engine::Sprite* sprite) { return sprite ? sprite->path : "nothing"; }

TEST(ControllerGlyphData, TheFirstEntryWithTheIdAnswersByAxisTypeAndRange) {
  auto set = TouchSet();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetHardwareGuid(), engine::TouchController::TypeGuid());
  EXPECT_TRUE(set->HasGuidAssigned());
  struct Case {
    int element;
    AxisType type;
    AxisRange range;
    std::string expected;
  };
  // With type None the range is ignored: the first row asks for Positive and gets the plain
  // picture. With Normal or Split the range decides; a missing positive or negative picture falls
  // back to the plain one, a missing full picture does not. The value 3 is none of the ranges used
  // here and finds nothing.
  const Case cases[] = {
      {0, AxisType::None, AxisRange::Positive, "sprites/glyphs/stick.png"},
      {0, AxisType::Normal, AxisRange::Full, "sprites/glyphs/stick_full.png"},
      {0, AxisType::Normal, AxisRange::Positive, "sprites/glyphs/stick.png"},  // no positive picture
      {0, AxisType::Split, AxisRange::Negative, "sprites/glyphs/stick_left.png"},
      {0, AxisType::Normal, static_cast<AxisRange>(3), "nothing"},
      {4, AxisType::Normal, AxisRange::Full, "nothing"},  // no full picture, and no falling back
      {4, AxisType::Normal, AxisRange::Negative, "sprites/glyphs/menu.png"},
      {9, AxisType::None, AxisRange::Full, "nothing"},
  };
  for (const Case& c : cases) {
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the failing row.
    SCOPED_TRACE(static_cast<int>(&c - cases));
    EXPECT_EQ(PathOf(set->GetGlyph(c.element, c.type, c.range)), c.expected);
  }
  // A set without entries also counts as having empty entries, and a lookup in it returns null.
  set->glyphs.clear();
  EXPECT_TRUE(set->HasEmptyEntries());
  EXPECT_EQ(set->GetGlyph(4, AxisType::None, AxisRange::Full), nullptr);
}

TEST(ControllerGlyphData, ACustomSetCountsAsKeyedEvenWithTheEmptyGuid) {
  CustomGlyphData set;
  set.glyphs.emplace_back(4, "Menu Button");
  set.glyphs.back().glyph = Pic("menu");
  EXPECT_TRUE(set.HasGuidAssigned());
  EXPECT_EQ(PathOf(set.GetGlyph(4, AxisType::None, AxisRange::Full)), "sprites/glyphs/menu.png");

  engine::LogCapture log;
  // An unreadable guid costs a warning but not the asset: the set still loads, with the default
  // guid.
  auto broken = engine::DataAsset::FromJson(
      R"({"type": "CustomGlyphData", "fields": {"hardwareGuid": {"serializedGuid": "xyz"}}})", "glyphs/Broken.json");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Attempted to parse invalid GUID string 'xyz'"));
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ControllerGlyphData>(broken)->GetHardwareGuid(), engine::Guid());
}

TEST(ControllerGlyphData, AJoystickSetFollowsItsDefinition) {
  JoystickGlyphData set;
  set.glyphs.emplace_back(1, "A");
  set.glyphs.back().glyph = Pic("a");
  EXPECT_FALSE(set.HasGuidAssigned());
  EXPECT_EQ(set.GetGlyph(1, AxisType::None, AxisRange::Full), nullptr) << "no definition, no glyphs";
  set.Setup();
  EXPECT_EQ(set.glyphs.size(), 1u) << "set-up needs a definition";

  engine::HardwareJoystickDefinition pad;
  pad.guid = engine::Guid::FromName("test-pad");
  pad.controllerName = "Test Pad";
  pad.elements = {{0, "Left Stick X", engine::ControllerElementType::Axis},
                  {1, "A", engine::ControllerElementType::Button},
                  {2, "B", engine::ControllerElementType::Button}};
  set.joystick = pad;
  EXPECT_TRUE(set.HasGuidAssigned());
  EXPECT_EQ(set.GetHardwareGuid(), pad.guid);
  // One entry per element comes out, in the definition's order. The hand-made entry for id 1 is
  // not kept as a fourth, and new entries start without a picture.
  set.Setup();
  ASSERT_EQ(set.glyphs.size(), 3u);
  EXPECT_EQ(set.glyphs[2].name, "B");
  EXPECT_EQ(set.glyphs[2].elementIdentifierId, 2);
  EXPECT_TRUE(set.glyphs[2].glyph.empty());

  set.glyphs[0].name = "old name";
  set.glyphs.emplace_back(7, "Gone");
  set.glyphs.emplace_back(8, "Also gone");
  engine::LogCapture log;
  // Entries are matched by id. Id 0 is in the definition, so its stale name is corrected; id 7 is
  // not, which logs the error and makes the call return false.
  EXPECT_FALSE(set.Validate());
  EXPECT_EQ(set.glyphs[0].name, "Left Stick X");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Joystick (Test Pad) Element is null for glyph Gone"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Also gone")) << "it stops at the first";
}

}  // namespace
