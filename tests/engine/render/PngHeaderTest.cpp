/*
 * Checks that a picture's size can be read from its PNG header, and that damaged or missing files
 * give an empty optional instead of a wrong size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/files/Paths.h"
#include "engine/render/PngHeader.h"
#include "tests/support/CaseNames.h"
#include "tests/support/PngHeaderBytes.h"
#include "tests/support/TestDirectory.h"

namespace {

// The expected numbers are those of the content file itself, so replacing that picture with one of
// another size means updating them.
TEST(PngHeader, AContentPictureGivesTheSizeItDecodesTo) {
  const std::optional<engine::Vector2> size =
      engine::PngHeader::Size(engine::Paths::ContentFile("sprites/backdrops/world1_mid.png"));
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->x, 1280.0f);
  EXPECT_EQ(size->y, 384.0f);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class PngHeaderDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(PngHeaderDamaged, AFileThatIsNoWholePngHeaderGivesNoSize) {
  const std::filesystem::path dir = testsupport::MakeTestDirectory("velmora-png-header");
  ASSERT_FALSE(dir.empty());
  const std::string file = (dir / "picture.png").string();
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // Size opens it. Binary mode and std::string keep zero bytes and line ends as they are.
  std::ofstream(file, std::ios::binary) << GetParam().bytes;
  EXPECT_FALSE(engine::PngHeader::Size(file).has_value());
  std::filesystem::remove_all(dir);
}

// A PNG's first 20 bytes are signature, chunk length, chunk type and width, so the header cut
// short ends right before its height.
INSTANTIATE_TEST_SUITE_P(
    Table, PngHeaderDamaged,
    ::testing::Values(DamagedCase{"an empty file", ""}, DamagedCase{"a header cut short", testsupport::PngHeaderBytes(4, 4).substr(0, 20)},
                      DamagedCase{"a text file", "width 4 height 4, honestly, this is a picture"},
                      DamagedCase{"a first chunk that is not the header", testsupport::PngHeaderBytes(4, 4, "IDAT")},
                      DamagedCase{"a zero width", testsupport::PngHeaderBytes(0, 4)}),
    testsupport::NameOfCase{});

TEST(PngHeader, AMissingFileGivesNoSize) {
  EXPECT_FALSE(engine::PngHeader::Size("/nonexistent/velmora/picture.png").has_value());
}

}  // namespace
