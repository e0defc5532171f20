#pragma once

#include <string>
#include <string_view>

namespace engine {

// A load key: an address, optionally followed by "[name]" to pick one sprite out of an atlas
// ("AchievementIcons[bolt_1]").
struct AssetKey {
  std::string address;
  std::string subName;

  static AssetKey Parse(std::string_view key);
};

}  // namespace engine
