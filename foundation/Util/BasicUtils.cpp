/*
 * Turns scene names into world and level texts, aim vectors into angles and snapped directions,
 * and times into text, beside a few number and position helpers. The scene lookups all end in one
 * regular-expression search on the name: a build index is first turned into a name, and the
 * reverse search runs that reading over the build list until the numbers agree. Three replaceable
 * hooks supply the active scene, the display's resolutions and the screen size. Apart from them,
 * the state kept between calls is the random generator and the compiled pattern.
 */
#include "foundation/Util/BasicUtils.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <regex>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/terrain/TerrainPath2D.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

// Asks the scene manager only while an engine is current, so a call made before that yields -1.
std::function<int()> BasicUtils::activeSceneIndexProvider = [] {
  return engine::Engine::HasCurrent() ? engine::SceneManager::Get().GetActiveScene().buildIndex : -1;
};
// With this empty list GetResolutionIndex finds no match and returns 0.
std::function<std::vector<std::pair<int, int>>()> BasicUtils::displayResolutionsProvider = [] {
  return std::vector<std::pair<int, int>>{};
};
std::function<std::pair<int, int>()> BasicUtils::screenSizeProvider = [] {
  return std::pair<int, int>{engine::Screen::width(), engine::Screen::height()};
};

namespace {

// Level scenes are named "WW.LL Name"; the pattern may stand anywhere in the name.
const std::regex& worldLevelMatcher() {
  // Compiled once, on first use, because the build-list search runs it for each scene. The blank
  // after the second number is required: "02.03 Foundry" gives 02 and 03, while "02.03" alone
  // gives no match.
  static const std::regex matcher(R"((\d+)\.(\d+)\s)");
  return matcher;
}

// Not parsable as an integer, so a scene without numbers can never match a world and level search.
constexpr std::string_view k_NoMatch = "--";
// Must stay equal to the prefix length: two digits, a dot, two digits and a blank.
constexpr size_t k_LevelPrefixLength = 6;  // "WW.LL "

// The number's digits padded with zeros to the width, the sign in front ("-01", not "0-1").
std::string padded(double value, int digits) {
  std::array<char, 64> buffer{};
  // The sign is left out here because the zero padding would count it as part of the width. The
  // buffer holds the 39 digits of the largest finite float.
  std::snprintf(buffer.data(), buffer.size(), "%0*.0f", digits, std::fabs(value));
  std::string text = value < 0.0 ? "-" : "";
  text += buffer.data();
  return text;
}

std::string timeText(double minutes, double seconds, double milliseconds) {
  return padded(minutes, 2) + ":" + padded(seconds, 2) + "." + padded(milliseconds, 3);
}

}  // namespace

float BasicUtils::GetCooldown(Vector2 range) {
  // A blend with an infinite or NaN end would give no usable number, so x goes back unchanged,
  // even when x is the bad one.
  if (!std::isfinite(range.x) || !std::isfinite(range.y)) {
    engine::Log::Warning("GetCooldown: the range (" + std::to_string(range.x) + ", " + std::to_string(range.y) +
                         ") is not finite; using its x");
    return range.x;
  }
  // k / 2^24 covers 0..1 with both ends included; the blend in double cannot overflow.
  constexpr std::uint32_t steps = 1u << 24;
  // Seeded once and shared by later calls; seeding on each call would ask the random device every
  // time.
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::uint32_t> distribution(0, steps);
  double t = static_cast<double>(distribution(generator)) / steps;
  double low = range.x;
  double high = range.y;
  // For the range (1, 3), a draw of half the steps gives t = 0.5 and the result 2. A reversed
  // range works too, since the difference is then negative.
  return static_cast<float>(low + (high - low) * t);
}

Vector2 BasicUtils::GetInputWithDefaultDirection(bool /*facingRight*/, Vector2 input) {
  if (Mathf::VectorsEqual(input, Vector2::zero())) return {input.x, 1.0f};
  return input;
}

float BasicUtils::GetVectorAngle(Vector2 vector, bool facingRight) {
  float angle = Mathf::Atan2Deg(vector.y, vector.x);
  // The vector (1, 1) gives 45 facing right and 135 facing left. The mirrored result runs from 0
  // to 360, not from -180 to 180.
  return facingRight ? angle : 180.0f - angle;
}

engine::Quaternion BasicUtils::GetVectorQuaternion(Vector2 vector, bool facingRight) {
  return engine::Quaternion::AngleAxis(GetVectorAngle(vector, facingRight), Vector3{0.0f, 0.0f, 1.0f});
}

Vector3 BasicUtils::GetSnappedVector(Vector3 vector) {
  const Vector3 up{0.0f, 1.0f, 0.0f};
  // Integer division: 360 / 24 is 15 degrees. A numAngles that does not divide 360 would lose the
  // remainder and leave the directions uneven.
  const int step = 360 / numAngles;
  const float halfStep = static_cast<float>(step) / 2.0f;
  float angle = Mathf::Angle(vector, up);
  float length = Mathf::Magnitude(vector);
  // Close to up or down the cross product below shrinks towards zero and gives no dependable axis,
  // so these two directions are returned directly.
  if (angle < halfStep) return up * length;
  if (angle > 180.0f - halfStep) return up * -length;
  // At 50 degrees from up, 50 / 15 rounds to 3, so the target is 45 and the vector turns 5 degrees
  // back towards up.
  float snapped = Mathf::RoundHalfToEven(angle / static_cast<float>(step)) * static_cast<float>(step);
  // Turning about up x vector moves the vector away from up within their common plane.
  return engine::Quaternion::AngleAxis(snapped - angle, Mathf::Cross(up, vector)) * vector;
}

std::string BasicUtils::GetTimeString(float seconds) {
  if (!std::isfinite(seconds)) {
    engine::Log::Warning("GetTimeString: the time " + std::to_string(seconds) + " is not a number of seconds");
    return timeText(0, 0, 0);
  }
  // A negative time is only logged; the text is still built from it.
  if (seconds < 0.0f) engine::Log::Warning("GetTimeString: negative time " + std::to_string(seconds));
  float minutes = std::floor(seconds / 60.0f);
  float wholeSeconds = std::floor(Mathf::Fmod(seconds, 60.0f));
  float milliseconds = std::floor(Mathf::Fmod(seconds * 1000.0f, 1000.0f));
  // 83.5 seconds splits into 1, 23 and 500 and reads "01:23.500".
  return timeText(minutes, wholeSeconds, milliseconds);
}

// Whole milliseconds are split with integer arithmetic: going through float seconds would show
// about one value in 150 a millisecond short (0.251 s * 1000 is 250.99998).
std::string BasicUtils::GetTimeString(int milliseconds) {
  if (milliseconds < 0) engine::Log::Warning("GetTimeString: negative time " + std::to_string(milliseconds) + " ms");
  // 83251 ms splits into 1, 23 and 251 and reads "01:23.251".
  return timeText(milliseconds / 60000, (milliseconds / 1000) % 60, milliseconds % 1000);
}

std::string BasicUtils::GetLevelName(std::string_view scenePath) {
  if (scenePath.empty()) return {};
  std::string name = engine::BuildSettings::NameFromPath(scenePath);
  if (name.size() < k_LevelPrefixLength) {
    engine::Log::Warning("GetLevelName: the scene name \"" + name + "\" of " + std::string(scenePath) +
                         " is shorter than a \"WW.LL \" prefix; it has no level name");
    return {};
  }
  // Cuts by length without checking that the six characters are a prefix; a name of exactly six
  // gives an empty text and no warning.
  return name.substr(k_LevelPrefixLength);
}

std::string BasicUtils::GetLevelName(int buildIndex) { return GetLevelName(engine::BuildSettings::ScenePath(buildIndex)); }

std::string BasicUtils::GetLevelNameLocalizedKey(int buildIndex) {
  WorldAndLevel worldAndLevel = getSceneWorldAndLevel(buildIndex);
  // "02.03 Foundry" gives "02-03", leading zeros kept. A scene without numbers gives five dashes.
  return worldAndLevel.first + "-" + worldAndLevel.second;
}

std::string BasicUtils::GetSceneNameByBuildIndex(int buildIndex) { return engine::BuildSettings::SceneName(buildIndex); }

int BasicUtils::GetSceneBuildIndexByPath(std::string_view scenePath) {
  return engine::BuildSettings::BuildIndexByPath(scenePath);
}

BasicUtils::WorldAndLevel BasicUtils::getSceneWorldAndLevel(std::string_view sceneName) {
  std::cmatch match;
  if (std::regex_search(sceneName.data(), sceneName.data() + sceneName.size(), match, worldLevelMatcher())) {
    // The parts are copied into strings, so the result may outlive the name it was read from.
    return {match[1].str(), match[2].str()};
  }
  return {std::string(k_NoMatch), std::string(k_NoMatch)};
}

BasicUtils::WorldAndLevel BasicUtils::getSceneWorldAndLevel() {
  // An emptied hook counts as no active scene, since calling an empty std::function would throw.
  int activeIndex = activeSceneIndexProvider ? activeSceneIndexProvider() : -1;
  return getSceneWorldAndLevel(activeIndex);
}

BasicUtils::WorldAndLevel BasicUtils::getSceneWorldAndLevel(int buildIndex) {
  return getSceneWorldAndLevel(std::string_view(GetSceneNameByBuildIndex(buildIndex)));
}

int BasicUtils::GetSceneBuildIndexByWorldAndLevel(int world, int level) {
  int count = engine::BuildSettings::SceneCount();
  for (int buildIndex = 0; buildIndex < count; ++buildIndex) {
    WorldAndLevel worldAndLevel = getSceneWorldAndLevel(buildIndex);
    // Compares numbers, not texts, so world 2 matches "02". When two scenes carry the same
    // numbers, the lower build index wins.
    if (ParseAndEquals(world, worldAndLevel.first) && ParseAndEquals(level, worldAndLevel.second)) return buildIndex;
  }
  return -1;
}

bool BasicUtils::ParseAndEquals(int number, std::string_view text) {
  int parsed = 0;
  return tryParseInt(text, parsed) && parsed == number;
}

// Accepts what a decimal integer field accepts: blanks around it, one sign, ASCII digits, and a
// value that fits in 32 bits.
bool BasicUtils::tryParseInt(std::string_view text, int& value) {
  auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Rejects empty or blank text and a sign standing alone.
  if (text.empty()) return false;
  long long magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so a long run of digits stops before it can overflow. The limit is
    // one above the largest int because -2147483648 is valid; the positive 2147483648 is refused
    // further down.
    if (magnitude > 2147483648LL) return false;
  }
  long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<int>::max()) return false;
  // Written only on success; after a failure the caller's value is untouched.
  value = static_cast<int>(signedValue);
  return true;
}

float BasicUtils::AlignToGrid(float value, float gridSize) {
  // Zero and infinite sizes would both end in NaN, as infinity times zero.
  if (gridSize == 0.0f || !std::isfinite(gridSize)) {
    engine::Log::Warning("AlignToGrid: grid size " + std::to_string(gridSize) + " has no multiples; value kept");
    return value;
  }
  // With a grid of 2, the value 5 gives 2.5, rounds to 2 and lands on 4, while 7 gives 3.5, rounds
  // to 4 and lands on 8.
  return Mathf::RoundHalfToEven(value / gridSize) * gridSize;
}

float BasicUtils::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Mathf::Angle(from, to);
  // The axis must have unit length, because it is compared with a normalized cross product. From x
  // to y about (0, 0, 1) gives 90; swapping the two gives -90.
  if (!Mathf::VectorsEqual(Mathf::Normalize(Mathf::Cross(from, to)), axis)) angle = -angle;
  return angle;
}

float BasicUtils::NormalizeRotation(float rotation) {
  float wrapped = Mathf::Fmod(rotation - 90.0f, 360.0f);
  // Fmod keeps the sign of its input: 45 becomes -45 and is lifted to 315.
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

double BasicUtils::packPosition(Vector3 position) {
  // The double only carries the eight bytes. Arithmetic on it would corrupt both coordinates;
  // unpackPosition is the way to read them.
  return std::bit_cast<double>(std::array<float, 2>{position.x, position.y});
}

Vector2 BasicUtils::unpackPosition(double packed) {
  auto xy = std::bit_cast<std::array<float, 2>>(packed);
  return {xy[0], xy[1]};
}

int BasicUtils::GetResolutionIndex() {
  if (!displayResolutionsProvider || !screenSizeProvider) return 0;
  std::vector<std::pair<int, int>> resolutions = displayResolutionsProvider();
  std::pair<int, int> screen = screenSizeProvider();
  int index = 0;
  for (size_t i = 0; i < resolutions.size(); ++i) {
    // The search does not stop at a match, so the last of several equal entries wins. A result of
    // 0 can mean the first entry or no match.
    if (resolutions[i] == screen) index = static_cast<int>(i);
  }
  return index;
}

std::string BasicUtils::getHazardMaterial(const engine::GameObject& object) {
  // A terrain path decides even without a material: its sprite, if any, is not asked.
  if (const auto* terrain = object.GetComponent<engine::TerrainPath2D>()) return terrain->materialName();
  // Asked only when the object has no terrain path; a sprite component with an empty sprite gives
  // an empty name.
  if (const auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
    if (!sprite->sprite.empty()) return sprite->sprite.name;
  }
  return {};
}
