/*
 * Checks how layer masks are built, changed, queried and turned into text, with bit n of an int
 * standing for layer n. The number forms are tested against the game's mask constants. The name
 * forms go through two replaceable lookups, which the LayerMaskNames fixture fills with a small
 * table of its own. Layers or names that do not exist must leave the mask alone and log a warning.
 */
#include "foundation/Util/LayerMaskExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogCapture.h"
#include "foundation/Util/Constants.h"
#include "tests/support/ScopedGlobals.h"

using engine::LogCapture;
using engine::LogLevel;

TEST(LayerMaskExtensions, IncludesLayerByNumber) {
  // The grapple mask holds layers 0, 11, 12, 15, 17 and 30, so 11 is in and 9 is out.
  EXPECT_TRUE(LayerMaskExtensions::IncludesLayer(Constants::MASK_GRAPPLE_BLOCKS, 11));
  EXPECT_FALSE(LayerMaskExtensions::IncludesLayer(Constants::MASK_GRAPPLE_BLOCKS, 9));
  EXPECT_TRUE(LayerMaskExtensions::IncludesLayer(Constants::MASK_HAZARD_COLLIDERS, Constants::PROJECTILES_LAYER));
  EXPECT_TRUE(LayerMaskExtensions::IncludesLayer(-1, 31));  // the sign bit is layer 31
  EXPECT_FALSE(LayerMaskExtensions::IncludesLayer(Constants::MASK_NOTHING, 0));

  LogCapture log;
  // Outside the 32 layers: never included, never a wrapped shift.
  EXPECT_FALSE(LayerMaskExtensions::IncludesLayer(-1, 32));
  EXPECT_FALSE(LayerMaskExtensions::IncludesLayer(-1, -1));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(LayerMaskExtensions, NumberFormsBuildAndClearBits) {
  EXPECT_EQ(LayerMaskExtensions::Create(std::vector<int>{0, 11, 12, 15, 17, 30}), Constants::MASK_GRAPPLE_BLOCKS);
  // Layer 31 is the sign bit, so the mask is a negative int; the value is written unsigned and
  // then cast.
  EXPECT_EQ(LayerMaskExtensions::LayerNumbersToMask({31}), static_cast<int>(0x80000000u));
  EXPECT_EQ(LayerMaskExtensions::RemoveFromMask(Constants::BABY_BOT_GROUND, std::vector<int>{0, 15}),
            (1 << 11) | (1 << 17));
  // Inverting 0 sets all 32 bits, which reads as -1 in an int.
  EXPECT_EQ(LayerMaskExtensions::Inverse(Constants::MASK_NOTHING), -1);
}

// Replaces both name lookups with a table of four layers, so the results do not hang on the
// project's layer setup. The overrides are members and last as long as the fixture object of one
// test.
class LayerMaskNames : public ::testing::Test {
 protected:
  // A function-local static, so both lambdas can reach the table without capturing the fixture.
  static const std::map<int, std::string>& Names() {
    static const std::map<int, std::string> names{{0, "Default"}, {9, "Character"}, {11, "StaticObstacle"}, {31, "Top"}};
    return names;
  }
  testsupport::ScopedOverride<std::function<int(std::string_view)>> numbers_{
      LayerMaskExtensions::layerNumberProvider, [](std::string_view name) {
        for (const auto& [layer, layerName] : Names()) {
          if (layerName == name) return layer;
        }
        // Stands for a name that has no layer; the other lookup answers an unnamed layer with an
        // empty string.
        return -1;
      }};
  testsupport::ScopedOverride<std::function<std::string(int)>> names_{LayerMaskExtensions::layerNameProvider, [](int layer) {
    auto found = Names().find(layer);
    return found == Names().end() ? std::string() : found->second;
  }};
};

TEST_F(LayerMaskNames, NameFormsGoThroughTheLayerNames) {
  int mask = LayerMaskExtensions::Create(std::vector<std::string>{"Character", "Top"});
  EXPECT_EQ(mask, (1 << 9) | static_cast<int>(0x80000000u));
  EXPECT_TRUE(LayerMaskExtensions::IncludesLayer(mask, std::string_view("Top")));
  EXPECT_FALSE(LayerMaskExtensions::IncludesLayer(mask, std::string_view("Default")));
  mask = LayerMaskExtensions::AddToMask(mask, {"Default"});
  mask = LayerMaskExtensions::RemoveFromMask(mask, std::vector<std::string>{"Top"});
  // Layers 9 and 31 at first, then 0 is added and 31 removed, which leaves 1 + 512 = 513.
  EXPECT_EQ(mask, (1 << 0) | (1 << 9));
  // Layer 5 is set but has no name: left out.
  EXPECT_EQ(LayerMaskExtensions::MaskToNames(mask | (1 << 5) | (1 << 11)),
            (std::vector<std::string>{"Default", "Character", "StaticObstacle"}));
  EXPECT_EQ(LayerMaskExtensions::MaskToString(mask), "Default, Character");
  EXPECT_EQ(LayerMaskExtensions::MaskToString(mask, "|"), "Default|Character");
  EXPECT_EQ(LayerMaskExtensions::MaskToString(0), "");
}

TEST_F(LayerMaskNames, UnknownNamesAddNothingAndAreLogged) {
  LogCapture log;
  // The unknown name is skipped and the rest still counts. Below, even a mask with every bit set
  // does not include it.
  EXPECT_EQ(LayerMaskExtensions::NamesToMask({"Nope", "Character"}), 1 << 9);
  EXPECT_FALSE(LayerMaskExtensions::IncludesLayer(-1, std::string_view("Nope")));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Nope"), 2);
}
