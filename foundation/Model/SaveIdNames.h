#pragma once

#include <optional>
#include <span>
#include <string_view>

// The member names of the two enumerations whose values the save stores by name: the skin ids
// and the achievement ids. Index = enumeration value. The skin and achievement tables of the
// game flow use the same values, so the names here must stay in step with them.
class SaveIdNames {
 public:
  static std::span<const std::string_view> Skins();
  static std::span<const std::string_view> Achievements();

  // The value whose name is exactly the text, or none.
  static std::optional<int> ValueOf(std::span<const std::string_view> names, std::string_view name);
  // The name of the value, or empty text when the table has no such value.
  static std::string_view NameOf(std::span<const std::string_view> names, int value);
};
