/*
 * Checks how a GUID stored as text in a data asset is read, compared, hashed, converted and
 * written back. Read wraps a text in a small JSON document and loads it as an asset, so the table
 * of stored texts goes through asset loading, while Parsed gets the expected GUID straight from
 * the engine's parser. Bad text ends in the empty GUID and a log message: a warning when it is
 * loaded, an error when it goes through FromString.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/LogCapture.h"
#include "services/CustomGlyphData.h"
#include "services/SerializableGuid.h"
#include "tests/support/CaseNames.h"

namespace {

constexpr const char* k_Text = "5b8f2c1e-9a47-4d3b-8e21-0c6f7a9b3d54";

// A failed parse leaves the optional empty, and value_or turns that into the empty GUID.
engine::Guid Parsed(const std::string& text) { return engine::Guid::Parse(text).value_or(engine::Guid()); }

// A glyph set document whose only GUID field is the stored text.
SerializableGuid Read(const std::string& stored) {
  // The text is pasted in unescaped, so a quote or a backslash in it would break the document.
  const std::string doc = R"({"type": "CustomGlyphData", "fields": {"hardwareGuid": {"serializedGuid": ")" + stored +
                          R"("}}})";
  auto set = std::dynamic_pointer_cast<Velmora::CustomGlyphData>(engine::DataAsset::FromJson(doc, "glyphs/Test.asset"));
  // A document that does not load also gives an empty GUID, so the invalid rows need the warning
  // check to tell a rejected text from a failed load.
  return set ? set->hardwareGuid : SerializableGuid();
}

struct StoredText {
  const char* name;
  std::string text;
  bool valid;
};
void PrintTo(const StoredText& c, std::ostream* os) { *os << c.name; }

class AStoredGuidText : public ::testing::TestWithParam<StoredText> {};

TEST_P(AStoredGuidText, ReadsBackAsItsGuidOrAsTheEmptyGuidWithAWarning) {
  const StoredText& c = GetParam();
  engine::LogCapture log;
  const SerializableGuid read = Read(c.text);
  const std::string warning = "Attempted to parse invalid GUID string '" + c.text + "'. GUID will set to System.Guid.Empty";
  if (c.valid) {
    // The valid rows are spellings of the same GUID, so one expected value serves them all.
    EXPECT_EQ(read.guid, Parsed(k_Text));
    EXPECT_EQ(read.ToString(), k_Text) << "the standard form, whatever form was stored";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Attempted to parse invalid GUID string"));
  } else {
    EXPECT_TRUE(read.guid.IsEmpty());
    EXPECT_EQ(read.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, warning)) << warning;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AStoredGuidText,
    ::testing::Values(StoredText{"the standard form", k_Text, true},
                      StoredText{"upper case", "5B8F2C1E-9A47-4D3B-8E21-0C6F7A9B3D54", true},
                      StoredText{"in braces", std::string("{") + k_Text + "}", true},
                      StoredText{"thirty two bare digits", "5b8f2c1e9a474d3b8e210c6f7a9b3d54", true},
                      StoredText{"empty text", "", false},
                      StoredText{"a word", "not a guid", false},
                      StoredText{"one digit short", "5b8f2c1e-9a47-4d3b-8e21-0c6f7a9b3d5", false},
                      StoredText{"a hyphen out of place", "5b8f2c1e9-a47-4d3b-8e21-0c6f7a9b3d54", false},
                      StoredText{"a letter that is no hex digit", "5b8f2c1e-9a47-4d3b-8e21-0c6f7a9b3dzz", false}),
    testsupport::NameOfCase{});

TEST(SerializableGuid, StoresTheStandardTextOfItsGuid) {
  SerializableGuid value = Parsed("5B8F2C1E-9A47-4D3B-8E21-0C6F7A9B3D54");
  EXPECT_TRUE(value.serializedGuid.empty()) << "made from a GUID, the text waits for the store";
  // The text is rebuilt from the GUID, which is why upper-case input comes out as the lower-case
  // k_Text.
  value.OnBeforeSerialize();
  EXPECT_EQ(value.serializedGuid, k_Text);
  EXPECT_EQ(Read(value.serializedGuid), value);
}

TEST(SerializableGuid, ComparesByGuidAloneAndHashesAsTheGuidLessAFixedOffset) {
  SerializableGuid lower = Read(k_Text);
  SerializableGuid upper = Read("5B8F2C1E-9A47-4D3B-8E21-0C6F7A9B3D54");
  // The two texts have to differ, or the equality below would not show that the text is ignored.
  ASSERT_NE(lower.serializedGuid, upper.serializedGuid);
  EXPECT_TRUE(lower == upper);
  EXPECT_TRUE(lower.Equals(upper));
  EXPECT_EQ(lower.GetHashCode(), upper.GetHashCode());
  EXPECT_FALSE(lower == SerializableGuid());

  // The offset wraps around in 32 bits: an empty GUID's hash less the offset, never an overflow.
  const std::uint64_t h = engine::Guid().Hash();
  // Folds the 64-bit hash by xoring its high half into the low one. The subtraction that follows
  // is unsigned and so wraps: a folded value of 0 would give 2970768620, which is -1324198676 as a
  // signed 32-bit number.
  const auto folded = static_cast<std::uint32_t>(h ^ (h >> 32));
  EXPECT_EQ(SerializableGuid().GetHashCode(), static_cast<std::int32_t>(folded - 1324198676u));
}

TEST(SerializableGuid, ConvertsToAndFromGuidsAndText) {
  const engine::Guid guid = Parsed(k_Text);
  // This line and the next compile only while both conversions stay implicit.
  const SerializableGuid fromGuid = guid;
  const engine::Guid back = fromGuid;
  EXPECT_EQ(back, guid);
  EXPECT_EQ(SerializableGuid::FromString(k_Text), fromGuid);

  engine::LogCapture log;
  EXPECT_TRUE(SerializableGuid::FromString("xyz").guid.IsEmpty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'xyz' is not a GUID"));
}

}  // namespace
