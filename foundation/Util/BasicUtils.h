#pragma once

#include <functional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/Util/DistinctBySequence.h"

namespace engine {
class GameObject;
}

// Stateless helpers the whole game shares: scene names to world and level, aim angles and
// snapping, time texts, hazard surface names.
class BasicUtils {
 public:
  // World and level texts read from a scene name, "--" for a part that is not there.
  using WorldAndLevel = std::pair<std::string, std::string>;

  // The number of aim directions that GetSnappedVector snaps to.
  static constexpr int numAngles = 24;

  // Engine hooks, wired once at start-up.
  // The build index of the active scene; -1 until wired (reads as a scene without a name).
  static std::function<int()> activeSceneIndexProvider;
  // The display's resolution list as (width, height), in the display's order; empty until wired.
  static std::function<std::vector<std::pair<int, int>>()> displayResolutionsProvider;
  // The current screen's (width, height); (0, 0) until wired.
  static std::function<std::pair<int, int>()> screenSizeProvider;

  // Uniform random value between range.x and range.y, both included.
  static float GetCooldown(engine::Vector2 range);
  // The input, except that a zero input points up: (input.x, 1).
  static engine::Vector2 GetInputWithDefaultDirection(bool facingRight, engine::Vector2 input);
  // atan2 of the vector in degrees; mirrored to 180 minus that when facing left.
  static float GetVectorAngle(engine::Vector2 vector, bool facingRight);
  // Rotation about z by GetVectorAngle.
  static engine::Quaternion GetVectorQuaternion(engine::Vector2 vector, bool facingRight);
  // The vector turned to the nearest of numAngles directions (measured from world up), length kept.
  static engine::Vector3 GetSnappedVector(engine::Vector3 vector);

  // MM:SS.mmm; minutes take as many digits as they need.
  static std::string GetTimeString(float seconds);
  static std::string GetTimeString(int milliseconds);

  // The scene's file name without its extension and its "WW.LL " prefix; empty for an empty path.
  static std::string GetLevelName(std::string_view scenePath);
  static std::string GetLevelName(int buildIndex);
  // "WW-LL": the key of the level's name in the level-name string table.
  static std::string GetLevelNameLocalizedKey(int buildIndex);
  static std::string GetSceneNameByBuildIndex(int buildIndex);
  // -1 when the path is not in the build's scene list.
  static int GetSceneBuildIndexByPath(std::string_view scenePath);

  // The first "<digits>.<digits><blank>" anywhere in the name, digits as written.
  static WorldAndLevel getSceneWorldAndLevel(std::string_view sceneName);
  // The same for the active scene.
  static WorldAndLevel getSceneWorldAndLevel();
  static WorldAndLevel getSceneWorldAndLevel(int buildIndex);
  // The first build index whose scene name reads as this world and level; -1 when none does.
  static int GetSceneBuildIndexByWorldAndLevel(int world, int level);

  // True when the text parses as a decimal integer equal to the number.
  static bool ParseAndEquals(int number, std::string_view text);
  // The nearest multiple of the grid size, halves to even.
  static float AlignToGrid(float value, float gridSize);
  // The angle between from and to in degrees, negative unless normalize(from x to) equals the axis.
  static float SignedAngle(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis);
  // (rotation - 90) wrapped into 0..360.
  static float NormalizeRotation(float rotation);

  // x and y as two floats in one double (x in the first four bytes); z is dropped.
  static double packPosition(engine::Vector3 position);
  static engine::Vector2 unpackPosition(double packed);

  // The surface name a hazard takes from its object: its terrain path's material name (empty
  // without a material), else its sprite's name, else empty.
  static std::string getHazardMaterial(const engine::GameObject& object);

  // Index of the last display resolution equal to the screen's size; 0 when none is.
  static int GetResolutionIndex();

  // The elements whose key has not been seen before, in source order: the first of each key wins.
  // Lazy: nothing is read until the sequence is walked, and every walk starts afresh. A source
  // given as a temporary is kept inside the sequence; one given by name is read where it lies.
  template <std::ranges::viewable_range Range, class KeyFunction>
  static auto DistinctBy(Range&& source, KeyFunction keyOf) {
    using Source = std::views::all_t<Range>;
    return DistinctBySequence<Source, KeyFunction>(std::views::all(std::forward<Range>(source)), std::move(keyOf));
  }

 private:
  static bool tryParseInt(std::string_view text, int& value);
};
