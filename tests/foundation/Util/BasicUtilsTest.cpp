/*
 * Pins down the results of the BasicUtils helpers, largely through tables of input and expected
 * output: scene names and build indices, time strings, angles and snapping, number parsing, grid
 * rounding, packed positions, resolutions, DistinctBy and cooldowns. Helpers that depend on global
 * state read it from the build list or from replaceable providers, which scoped members and locals
 * put back after each test. Bad input is expected to give a defined fallback instead of a crash,
 * in several cases with a warning.
 */
#include "foundation/Util/BasicUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/LogCapture.h"
#include "engine/math/Mathf.h"
#include "tests/support/ScopedGlobals.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// A build list with a title, the intro, two levels sharing world 3 level 6, and a short name.
class BasicUtilsScenes : public ::testing::Test {
 protected:
  // Both put back as they were: left at -1, the active-scene provider would read every later
  // suite's level as "--" (its leaderboard as "unmapped leaderboard: 0").
  testsupport::ScopedOverride<std::function<int()>> sceneIndex_{BasicUtils::activeSceneIndexProvider, [] { return -1; }};
  // A scene's position in this list is its build index, so inserting an entry shifts the numbers
  // the tests below expect.
  testsupport::ScopedBuildList buildList_{{
      "scenes/Title.json",                  // 0
      "scenes/00.01 Intro Cinematic.json",  // 1
      "scenes/01.02 Docks.json",            // 2
      "scenes/Boss 03.06 Finale.json",      // 3
      "scenes/03.06 Copy.json",             // 4
      "scenes/Hub.json",                    // 5
  }};
};

}  // namespace

TEST(BasicUtils, WorldAndLevelFromSceneName) {
  struct Case {
    const char* name;
    const char* world;
    const char* level;
  };
  // The pattern is digits, a point, digits and a blank. In "1.2.3 Odd" the match starting at 1
  // fails because "1.2" is followed by a point, so the search moves on and "2.3 " fits.
  const Case cases[] = {
      {"00.01 Intro Cinematic", "00", "01"},
      {"01.02 Docks", "01", "02"},
      {"Title", "--", "--"},
      {"Boss 03.06 Finale", "03", "06"},  // anywhere in the name
      {"03.06Finale", "--", "--"},        // the blank after the digits is required
      {"123.0045 Long", "123", "0045"},   // digits as written
      {"1.2.3 Odd", "2", "3"},            // first place where the whole pattern fits
      {"", "--", "--"},
  };
  for (const Case& c : cases) {
    // The explicit string_view selects the overload that takes a name; an int is read as a build
    // index.
    auto [world, level] = BasicUtils::getSceneWorldAndLevel(std::string_view(c.name));
    EXPECT_EQ(world, c.world) << c.name;
    EXPECT_EQ(level, c.level) << c.name;
  }
}

TEST_F(BasicUtilsScenes, WorldAndLevelByBuildIndexAndActiveScene) {
  EXPECT_EQ(BasicUtils::getSceneWorldAndLevel(2), (BasicUtils::WorldAndLevel{"01", "02"}));
  // An index past the end of the list reads like a scene without the pattern.
  EXPECT_EQ(BasicUtils::getSceneWorldAndLevel(99), (BasicUtils::WorldAndLevel{"--", "--"}));
  // Until the engine wires the active scene, it reads as a scene without the pattern.
  EXPECT_EQ(BasicUtils::getSceneWorldAndLevel(), (BasicUtils::WorldAndLevel{"--", "--"}));
  BasicUtils::activeSceneIndexProvider = [] { return 1; };  // the fixture puts it back
  EXPECT_EQ(BasicUtils::getSceneWorldAndLevel(), (BasicUtils::WorldAndLevel{"00", "01"}));
}

TEST_F(BasicUtilsScenes, LocalizedKeyAndLevelName) {
  EXPECT_EQ(BasicUtils::GetLevelNameLocalizedKey(2), "01-02");
  // The two placeholders "--" joined by the key's own hyphen make five hyphens.
  EXPECT_EQ(BasicUtils::GetLevelNameLocalizedKey(0), "-----");
  // From a path, the directory, the extension and the six characters of "01.02 " are cut, which
  // leaves "Docks".
  EXPECT_EQ(BasicUtils::GetLevelName(std::string_view("scenes/01.02 Docks.json")), "Docks");
  EXPECT_EQ(BasicUtils::GetLevelName(2), "Docks");
  EXPECT_EQ(BasicUtils::GetLevelName(std::string_view("")), "");
  EXPECT_EQ(BasicUtils::GetLevelName(99), "");
  EXPECT_EQ(BasicUtils::GetSceneNameByBuildIndex(3), "Boss 03.06 Finale");
  EXPECT_EQ(BasicUtils::GetSceneBuildIndexByPath("scenes/Hub.json"), 5);
  EXPECT_EQ(BasicUtils::GetSceneBuildIndexByPath("scenes/Missing.json"), -1);
}

TEST_F(BasicUtilsScenes, LevelNameOfAShortSceneNameIsEmptyAndLogged) {
  LogCapture log;
  EXPECT_EQ(BasicUtils::GetLevelName(5), "");  // "Hub": shorter than the prefix
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "scenes/Hub.json"));
}

TEST_F(BasicUtilsScenes, BuildIndexByWorldAndLevelTakesTheFirstMatch) {
  // Indices 3 and 4 both carry 03.06, and the lower one wins.
  EXPECT_EQ(BasicUtils::GetSceneBuildIndexByWorldAndLevel(3, 6), 3);
  EXPECT_EQ(BasicUtils::GetSceneBuildIndexByWorldAndLevel(1, 2), 2);
  // World and level are compared as numbers, so 0 and 1 find the intro's "00.01".
  EXPECT_EQ(BasicUtils::GetSceneBuildIndexByWorldAndLevel(0, 1), 1);
  EXPECT_EQ(BasicUtils::GetSceneBuildIndexByWorldAndLevel(2, 1), -1);
  engine::BuildSettings::SetScenes({});
  EXPECT_EQ(BasicUtils::GetSceneBuildIndexByWorldAndLevel(1, 2), -1);
}

TEST(BasicUtils, TimeStringFromSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Minutes do not roll over into hours: 6000.25 seconds are 100 minutes and 0.25 seconds, and the
  // minute field grows to three digits. 59.999 must not be rounded up to a full minute.
  const Case cases[] = {
      {75.5f, "01:15.500"}, {0.0f, "00:00.000"},    {6000.25f, "100:00.250"},
      {59.999f, "00:59.999"}, {3599.5f, "59:59.500"}, {60.0f, "01:00.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(BasicUtils::GetTimeString(c.seconds), c.text) << c.seconds;
}

TEST(BasicUtils, TimeStringFromMillisecondsIsExact) {
  struct Case {
    int milliseconds;
    const char* text;
  };
  // 251 and 4003 came out a millisecond short when divided in float.
  const Case cases[] = {
      {61234, "01:01.234"},   {251, "00:00.251"},     {4003, "00:04.003"}, {0, "00:00.000"},
      {3599999, "59:59.999"}, {6000250, "100:00.250"}, {999, "00:00.999"},
  };
  // The argument's type selects the unit: an int means milliseconds and a float means seconds, so
  // 60 and 60.0f are different times.
  for (const Case& c : cases) EXPECT_EQ(BasicUtils::GetTimeString(c.milliseconds), c.text) << c.milliseconds;
}

TEST(BasicUtils, TimeStringOfBadTimesLogsAndDoesNotCrash) {
  LogCapture log;
  EXPECT_EQ(BasicUtils::GetTimeString(std::nanf("")), "00:00.000");
  EXPECT_EQ(BasicUtils::GetTimeString(INFINITY), "00:00.000");
  EXPECT_FALSE(BasicUtils::GetTimeString(-1.0f).empty());
  // INT_MIN has no positive counterpart in int, so simply negating it would overflow. As for
  // -1.0f, the exact text is left open and only an empty result is ruled out.
  EXPECT_FALSE(BasicUtils::GetTimeString(INT_MIN).empty());
  // One warning for each of the four calls.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST(BasicUtils, AimAngleAndPoseRotation) {
  struct Case {
    Vector2 aim;
    bool facingRight;
    float angle;
    float normalized;
  };
  // Facing left mirrors the aim's x before the angle is taken: {-1, 1} becomes {1, 1}, which is 45
  // degrees. The normalized value is the angle minus 90, brought into 0 up to 360: 45 - 90 = -45
  // gives 315, and -135 - 90 = -225 gives 135.
  const Case cases[] = {
      {{1, 0}, true, 0.0f, 270.0f},     {{1, 0}, false, 180.0f, 90.0f},  {{0, -1}, true, -90.0f, 180.0f},
      {{-1, -1}, true, -135.0f, 135.0f}, {{0, 1}, true, 90.0f, 0.0f},    {{-1, 1}, false, 45.0f, 315.0f},
  };
  for (const Case& c : cases) {
    float angle = BasicUtils::GetVectorAngle(c.aim, c.facingRight);
    EXPECT_NEAR(angle, c.angle, 1e-4f) << c.aim.x << "," << c.aim.y;
    EXPECT_NEAR(BasicUtils::NormalizeRotation(angle), c.normalized, 1e-4f) << c.aim.x << "," << c.aim.y;
  }
  // More than one full turn must be removed as well: -630 - 90 = -720 is two turns back, and 810 -
  // 90 = 720 is two turns forward.
  EXPECT_FLOAT_EQ(BasicUtils::NormalizeRotation(-630.0f), 0.0f);
  EXPECT_FLOAT_EQ(BasicUtils::NormalizeRotation(810.0f), 0.0f);
}

TEST(BasicUtils, VectorQuaternionTurnsAboutZ) {
  // The length of 2 must not matter, since only the direction is used.
  engine::Quaternion up = BasicUtils::GetVectorQuaternion({0, 2}, true);
  EXPECT_NEAR(up.AngleZ(), 90.0f, 1e-4f);
  Vector3 turned = up * Vector3{1, 0, 0};
  EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
  // Facing left turns {1, 1} into {-1, 1}, which lies at 135 degrees.
  EXPECT_NEAR(BasicUtils::GetVectorQuaternion({1, 1}, false).AngleZ(), 135.0f, 1e-4f);
}

TEST(BasicUtils, DefaultDirectionPointsUpOnlyForZeroInput) {
  EXPECT_EQ(BasicUtils::GetInputWithDefaultDirection(true, {0, 0}), Vector2(0, 1));
  // An x this small still counts as no input, so y becomes 1, but x itself is passed through and
  // not cleared. The 0.01 on the next line is real input and stays unchanged.
  EXPECT_EQ(BasicUtils::GetInputWithDefaultDirection(false, {1e-6f, 0}), Vector2(1e-6f, 1));
  EXPECT_EQ(BasicUtils::GetInputWithDefaultDirection(false, {0.01f, 0}), Vector2(0.01f, 0));
  EXPECT_EQ(BasicUtils::GetInputWithDefaultDirection(true, {0, -1}), Vector2(0, -1));
}

TEST(BasicUtils, SnappedVectorTurnsToTheNearestFifteenDegrees) {
  struct Case {
    float fromUp;  // degrees from up, positive to the right
    float length;
    float snapped;
  };
  // The values sit close to the midpoints between two steps: 22.4 is just under 22.5 and falls to
  // 15, 37.6 is just over 37.5 and rises to 45. Likewise 172.4 falls to 165 while 173 rises to
  // 180.
  const Case cases[] = {
      {7.4f, 2.0f, 0.0f},      {22.4f, 1.0f, 15.0f},   {37.6f, 3.0f, 45.0f},  {173.0f, 1.5f, 180.0f},
      {-22.4f, 1.0f, -15.0f},  {-97.0f, 4.0f, -90.0f}, {90.0f, 1.0f, 90.0f},  {-7.4f, 1.0f, 0.0f},
      {130.0f, 0.5f, 135.0f},  {172.4f, 1.0f, 165.0f},
  };
  for (const Case& c : cases) {
    float radians = c.fromUp * Mathf::Deg2Rad;
    // The angle is measured from up and grows to the right, so x takes the sine and y the cosine:
    // 90 degrees gives {length, 0}.
    Vector3 v{std::sin(radians) * c.length, std::cos(radians) * c.length, 0.0f};
    Vector3 s = BasicUtils::GetSnappedVector(v);
    float expected = c.snapped * Mathf::Deg2Rad;
    // Snapping changes the direction only, so the expected vector keeps the original length.
    EXPECT_NEAR(s.x, std::sin(expected) * c.length, 1e-4f) << c.fromUp;
    EXPECT_NEAR(s.y, std::cos(expected) * c.length, 1e-4f) << c.fromUp;
    EXPECT_NEAR(s.z, 0.0f, 1e-5f) << c.fromUp;
  }
  // Near up and down the result is exactly vertical.
  Vector3 nearUp = BasicUtils::GetSnappedVector({std::sin(7.4f * Mathf::Deg2Rad) * 2, std::cos(7.4f * Mathf::Deg2Rad) * 2});
  // Compared without tolerance: a tiny leftover x from the rotation would fail here.
  EXPECT_EQ(nearUp.x, 0.0f);
  EXPECT_FLOAT_EQ(nearUp.y, 2.0f);
  // A zero vector has no direction to snap and has to come back as zero.
  EXPECT_EQ(BasicUtils::GetSnappedVector(Vector3{}), Vector3{});
}

TEST(BasicUtils, ParseAndEquals) {
  struct Case {
    int number;
    const char* text;
    bool equal;
  };
  // Leading zeros, outer blanks and a sign are accepted, but the whole text must be a number that
  // fits an int; 2147483648 is one too large. The refused texts are mostly paired with 0, because
  // a failed parse that fell back to 0 would then show up as equal. "--" is the placeholder for
  // scenes without a level.
  const Case cases[] = {
      {1, "01", true},     {3, " 3 ", true},   {3, "+3", true},        {-3, "-3", true},
      {0, "--", false},    {0, "", false},     {3, "3x", false},       {3, "4", false},
      {0, "-", false},     {INT_MIN, "-2147483648", true},            {INT_MAX, "2147483647", true},
      {0, "2147483648", false}, {0, "99999999999999999999", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BasicUtils::ParseAndEquals(c.number, c.text), c.equal) << '"' << c.text << '"';
}

TEST(BasicUtils, AlignToGridRoundsHalvesToEven) {
  struct Case {
    float value;
    float grid;
    float aligned;
  };
  // The value is divided by the grid, rounded and multiplied back: 0.75 / 0.5 = 1.5 rounds to the
  // even 2 and gives 1.0, while 0.25 / 0.5 = 0.5 rounds to 0. For 7 on a grid of 2, 3.5 rounds to
  // 4 and gives 8.
  const Case cases[] = {
      {2.5f, 1.0f, 2.0f}, {3.5f, 1.0f, 4.0f},  {-2.5f, 1.0f, -2.0f}, {0.74f, 0.5f, 0.5f},
      {0.75f, 0.5f, 1.0f}, {0.25f, 0.5f, 0.0f}, {7.0f, 2.0f, 8.0f},   {-0.6f, 0.25f, -0.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(BasicUtils::AlignToGrid(c.value, c.grid), c.aligned) << c.value;

  LogCapture log;
  EXPECT_EQ(BasicUtils::AlignToGrid(1.3f, 0.0f), 1.3f);  // no grid: kept, not NaN
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AlignToGrid"));
}

TEST(BasicUtils, SignedAngleIsPositiveOnlyAboutTheGivenAxis) {
  struct Case {
    Vector3 from;
    Vector3 to;
    Vector3 axis;
    float angle;
  };
  // The sign follows from the cross product of from and to. {1, 0, 0} with {0, 1, 0} gives {0, 0,
  // 1}, which equals the first axis, so the angle is +90; the opposite axis makes it -90.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90.0f},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, -90.0f},
      {{1, 0, 0}, {0, -3, 0}, {0, 0, 1}, -90.0f},
      {{2, 0, 0}, {1, 1, 0}, {0, 0, 1}, 45.0f},
      {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.0f},  // no cross product: made negative, which is -0
  };
  for (const Case& c : cases) EXPECT_NEAR(BasicUtils::SignedAngle(c.from, c.to, c.axis), c.angle, 1e-4f);
  // An axis that is not a unit vector never matches.
  EXPECT_NEAR(BasicUtils::SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, 2}), -90.0f, 1e-4f);
}

TEST(BasicUtils, PackedPositionKeepsXAndYBitForBit) {
  // Two 32-bit floats fill one 64-bit double, so z is not stored. 1.0f has the bits 3F800000 and
  // 2.0f the bits 40000000. The double is a container, not a number to calculate with.
  double packed = BasicUtils::packPosition({1.0f, 2.0f, 3.0f});
  // x fills the first four bytes: the low half on a little-endian machine.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(packed), 0x400000003F800000ull);
  for (Vector3 p : {Vector3{-12.25f, 1e-30f, 5.0f}, Vector3{3.4e38f, -0.0f, 0.0f}, Vector3{0.1f, 0.2f, 0.3f}}) {
    Vector2 back = BasicUtils::unpackPosition(BasicUtils::packPosition(p));
    // Bits are compared because == would accept 0.0 for the -0.0 in the second vector.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.x), std::bit_cast<std::uint32_t>(p.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.y), std::bit_cast<std::uint32_t>(p.y));
  }
}

TEST(BasicUtils, ResolutionIndexIsTheLastMatchingEntry) {
  // Without a replacement value the override leaves the provider as it is, and the assignments
  // below are undone when the test ends.
  testsupport::ScopedOverride resolutions(BasicUtils::displayResolutionsProvider);
  testsupport::ScopedOverride screenSize(BasicUtils::screenSizeProvider);
  EXPECT_EQ(BasicUtils::GetResolutionIndex(), 0);  // not wired: no list
  BasicUtils::displayResolutionsProvider = [] {
    return std::vector<std::pair<int, int>>{{1280, 720}, {1920, 1080}, {2560, 1440}, {1920, 1080}};
  };
  BasicUtils::screenSizeProvider = [] { return std::pair<int, int>{1920, 1080}; };
  // 1920 x 1080 is listed at 1 and at 3, and the later entry wins.
  EXPECT_EQ(BasicUtils::GetResolutionIndex(), 3);
  BasicUtils::screenSizeProvider = [] { return std::pair<int, int>{800, 600}; };
  // No match gives 0 as well, so callers cannot tell it from a match on the first entry.
  EXPECT_EQ(BasicUtils::GetResolutionIndex(), 0);
}

TEST(BasicUtils, DistinctByKeepsTheFirstOfEachKeyInOrder) {
  struct Row {
    std::string name;
    int score;
  };
  std::vector<Row> rows{{"ada", 1}, {"bo", 2}, {"ada", 3}, {"cy", 4}, {"bo", 5}};
  auto byName = [](const Row& row) { return row.name; };
  std::vector<Row> distinct = BasicUtils::DistinctBy(rows, byName);
  ASSERT_EQ(distinct.size(), 3u);
  // The scores tell the duplicates apart: 1 means that the first "ada" was kept and not the one
  // with 3.
  EXPECT_EQ(distinct[0].score, 1);
  EXPECT_EQ(distinct[1].score, 2);
  EXPECT_EQ(distinct[2].score, 4);
  // A second call starts from nothing seen.
  EXPECT_EQ(BasicUtils::DistinctBy(rows, byName).ToList().size(), 3u);
  EXPECT_TRUE(BasicUtils::DistinctBy(std::vector<Row>{}, byName).ToList().empty());
}

TEST(BasicUtils, DistinctByIsLazyAndEveryWalkStartsAfresh) {
  std::vector<int> values{3, 1, 3, 2, 1};
  int keysAsked = 0;
  auto sequence = BasicUtils::DistinctBy(values, [&](int v) {
    ++keysAsked;
    return v;
  });
  EXPECT_EQ(keysAsked, 0) << "nothing is read before the walk";

  // Stopping after the first element reads no further than it.
  for (int v : sequence) {
    EXPECT_EQ(v, 3);
    break;
  }
  // Stepping to the first element asks for one key; a filter that looked ahead would have asked
  // for more.
  EXPECT_EQ(keysAsked, 1);

  // A walk sees the source as it is then, with a fresh set of seen keys.
  values.push_back(7);
  // The sequence refers to values and does not copy it, so the 7 appears although it was added
  // after the sequence was made, when the vector may have moved its storage. The second walk would
  // be empty if the seen keys were kept between walks.
  EXPECT_EQ(sequence.ToList(), (std::vector<int>{3, 1, 2, 7}));
  EXPECT_EQ(sequence.ToList(), (std::vector<int>{3, 1, 2, 7}));

  // A temporary source is kept inside the sequence.
  auto owned = BasicUtils::DistinctBy(std::vector<int>{5, 5, 6}, [](int v) { return v; });
  EXPECT_EQ(owned.ToList(), (std::vector<int>{5, 6}));
}

TEST(BasicUtils, CooldownStaysInsideItsRange) {
  // The value is drawn anew on each call, so a single draw would say little about the range.
  for (int i = 0; i < 200; ++i) {
    float value = BasicUtils::GetCooldown({0.5f, 2.0f});
    EXPECT_GE(value, 0.5f);
    EXPECT_LE(value, 2.0f);
  }
  // Equal bounds leave one possible value, which must come back exactly.
  EXPECT_EQ(BasicUtils::GetCooldown({1.25f, 1.25f}), 1.25f);
  // Bounds in the wrong order are accepted and span the same range, here 1 to 3.
  float reversed = BasicUtils::GetCooldown({3.0f, 1.0f});
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 3.0f);
}
