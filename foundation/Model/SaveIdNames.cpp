#include "foundation/Model/SaveIdNames.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<std::string_view, 9> k_SkinNames = {
    "Normal", "BotOfGold", "Nos4Bot2", "Pixel", "ToxicAssembler", "GrapOTron", "Protovesk", "TwinItMekra", "TarvoVolt",
};

constexpr std::array<std::string_view, 44> k_AchievementNames = {
    "SAVED_FIRST_BOT",
    "SAVED_ALL_BOTS_ANY_WORLD",
    "SAVED_HALF_BOTS",
    "SAVED_90PERCENT_BOTS",
    "SAVED_ALL_BOTS",
    "DIE_WITH_BOT",
    "MISSED_BOT_BOSS_LEVEL",
    "GRAPPLE_FIRST_BOLT",
    "GRAPPLE_MISS_100",
    "COMPLETED_FIRST_LEVEL",
    "COMPLETED_FIRST_FLOOR",
    "COMPLETED_SECOND_FLOOR",
    "COMPLETED_THIRD_FLOOR",
    "COMPLETED_FOURTH_FLOOR",
    "COMPLETED_FIFTH_FLOOR",
    "DEATHS_NONE_ANY_LEVEL",
    "DEATHS_NONE_ALL_BOSSES",
    "DEATHS_NONE_FIRST_BOSS",
    "DEATHS_NONE_SECOND_BOSS",
    "DEATHS_NONE_THIRD_BOSS",
    "DEATHS_NONE_FOURTH_BOSS",
    "DEATHS_NONE_FIFTH_BOSS",
    "DEATHS_NONE_HALF_LEVELS",
    "DEATHS_NONE_ALL_LEVELS",
    "DEATHS_10_ANY_LEVEL",
    "DEATHS_25_ANY_LEVEL",
    "DEATHS_100",
    "DEATHS_PIT",
    "DEATHS_CHAINSAW",
    "DEATHS_LASER",
    "DEATHS_HOTCOALS",
    "DEATHS_RIVETS",
    "DEATHS_FAN",
    "DEATHS_CRUSHERS",
    "DEATHS_BLOB",
    "DEATHS_DRONE",
    "DEATHS_PROXIMITY_MINE",
    "DEATHS_SEA_MINE",
    "DEATHS_FIRE",
    "DEATHS_ELECTRIC_ANCHOR",
    "DEATHS_MEKRA",
    "DEATHS_ALL_HAZARDS",
    "COMPLETED_THE_GAME",
    "COMPLETED_ALL_ACHIEVEMENTS",
};

}  // namespace

std::span<const std::string_view> SaveIdNames::Skins() { return k_SkinNames; }

std::span<const std::string_view> SaveIdNames::Achievements() { return k_AchievementNames; }

std::optional<int> SaveIdNames::ValueOf(std::span<const std::string_view> names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string_view SaveIdNames::NameOf(std::span<const std::string_view> names, int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= names.size()) return {};
  return names[static_cast<std::size_t>(value)];
}
