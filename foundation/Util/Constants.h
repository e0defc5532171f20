/*
 * Gathers the numbers and texts that game code shares with engine data: layers and their masks,
 * tags, table and event names, hazard names, level counts, colours and preference keys. Layer
 * numbers come first because the masks are built from them by shifting, so renumbering a layer
 * changes each mask that lists it. The assertions at the end are evaluated at compile time and
 * stop the build when a mask or a total drifts from its expected value. The texts are matched by
 * content, so their spelling and case matter, even where they differ from the constant's name.
 */
#pragma once

#include <string_view>

#include "engine/math/Color.h"

// Game-wide named values. Code names these constants, never their literals. Texts are
// string_views over literals: compile-time, no start-up order, and == compares contents.
class Constants {
 public:
  // Physics layers (numbers of the engine's 32 layers).
  static constexpr int DEFAULT_LAYER = 0;
  // The layer numbers are bit positions, not masks; a mask needs 1 shifted left by the number.
  // Numbers left out of this list have no name here.
  static constexpr int TRANSPARENT_FX_LAYER = 1;
  static constexpr int IGNORE_RAYCAST_LAYER = 2;
  static constexpr int UI_LAYER = 5;
  static constexpr int GRAPPLEHOOK_LAYER = 8;
  static constexpr int CHARACTER_LAYER = 9;
  static constexpr int TRIGGER_LAYER = 10;
  static constexpr int STATIC_OBSTACLE_LAYER = 11;
  static constexpr int HAZARD_TRIGGER_LAYER = 12;
  static constexpr int ONE_WAY_PLATFORMS_LAYER = 15;
  static constexpr int DYNAMIC_OBSTACLE_LAYER = 17;
  static constexpr int PROJECTILES_LAYER = 29;
  // The highest layer named here. Bit 30 still fits a positive int, while layer 31 would fall on
  // the sign bit.
  static constexpr int WHIPPABLE_LAYER = 30;

  // Layer masks: bit n stands for layer n.
  static constexpr int MASK_NOTHING = 0;
  // Leaves out the character, default and static obstacle layers. The bits add up as 4 + 1024 +
  // 32768 + 131072 + 1073741824 = 1073906692.
  static constexpr int MASK_MOVINGOBJECT_RESET = (1 << IGNORE_RAYCAST_LAYER) | (1 << TRIGGER_LAYER) |
                                                 (1 << ONE_WAY_PLATFORMS_LAYER) | (1 << DYNAMIC_OBSTACLE_LAYER) |
                                                 (1 << WHIPPABLE_LAYER);
  // The four layers of BABY_BOT_GROUND plus hazard triggers and whippable objects.
  static constexpr int MASK_GRAPPLE_BLOCKS = (1 << DEFAULT_LAYER) | (1 << STATIC_OBSTACLE_LAYER) |
                                             (1 << HAZARD_TRIGGER_LAYER) | (1 << ONE_WAY_PLATFORMS_LAYER) |
                                             (1 << DYNAMIC_OBSTACLE_LAYER) | (1 << WHIPPABLE_LAYER);
  // Includes the grapple hook, characters and projectiles, but neither the default nor the static
  // obstacle layer, so a test with this mask passes over plain level geometry on those two.
  static constexpr int MASK_HAZARD_COLLIDERS = (1 << GRAPPLEHOOK_LAYER) | (1 << CHARACTER_LAYER) |
                                               (1 << HAZARD_TRIGGER_LAYER) | (1 << ONE_WAY_PLATFORMS_LAYER) |
                                               (1 << DYNAMIC_OBSTACLE_LAYER) | (1 << PROJECTILES_LAYER) |
                                               (1 << WHIPPABLE_LAYER);
  // Hazard triggers and whippable objects are not in this mask, so they do not count as ground in
  // a test that uses it.
  static constexpr int BABY_BOT_GROUND = (1 << DEFAULT_LAYER) | (1 << STATIC_OBSTACLE_LAYER) |
                                         (1 << ONE_WAY_PLATFORMS_LAYER) | (1 << DYNAMIC_OBSTACLE_LAYER);

  // Sorting layers.
  static constexpr std::string_view FAR_BACKGROUND_SORTING_LAYER = "Far Background";
  static constexpr std::string_view NEAR_BACKGROUND_SORTING_LAYER = "Near Background";
  static constexpr std::string_view PROPS_SORTING_LAYER = "Props";
  static constexpr std::string_view DEFAULT_SORTING_LAYER = "Default";
  // The text says "Near Foreground" although the constant's name has no "Near"; lookups go by the
  // text.
  static constexpr std::string_view FOREGROUND_SORTING_LAYER = "Near Foreground";

  // Tags.
  static constexpr std::string_view UNTAGGED_TAG = "Untagged";
  static constexpr std::string_view RESPAWN_TAG = "Respawn";
  static constexpr std::string_view PLAYER_TAG = "Player";
  static constexpr std::string_view ONE_WAY_PLATFORM_TAG = "OneWayPlatform";
  static constexpr std::string_view HITBOX_TAG = "Hitbox";
  static constexpr std::string_view COLLECTABLE_TAG = "Collectable";
  // The stored tag is "SlipperySlope", longer than the constant's name suggests.
  static constexpr std::string_view SLIPPERY_TAG = "SlipperySlope";
  static constexpr std::string_view WALL_SLIDE_TAG = "WallSlide";

  // Small numbers.
  static constexpr float NEAR_ZERO = 0.001f;
  static constexpr float AXIS_SNAPPING = 0.25f;
  // Negative, so it cannot be confused with a valid index or count, both of which start at 0.
  static constexpr int NOT_SET = -1;
  // These two equal what C++ gives when a bool is converted to int, so converted flags compare
  // directly with them.
  static constexpr int FALSE_INT = 0;
  static constexpr int TRUE_INT = 1;

  // Localization tables.
  static constexpr std::string_view LOCALIZATION_TABLE_LEVELNAME = "Level-Strings";
  static constexpr std::string_view LOCALIZATION_TABLE_UI = "UI-Strings";
  static constexpr std::string_view LOCALIZATION_TABLE_SKINS = "Skins-Strings";
  static constexpr std::string_view LOCALIZATION_TABLE_ACHIEVEMENTS = "Achievements-Strings";

  // Skeletal-animation events.
  static constexpr std::string_view FOOTSTEP_EVENT = "footstep";
  static constexpr std::string_view PROJECTILE_EVENT = "projectile";
  static constexpr std::string_view RECOVERY_EVENT = "recovery";

  // Camera-shake presets.
  static constexpr std::string_view SHAKE_SMALL = "SmallShake";
  static constexpr std::string_view SHAKE_QUAKE = "Quake";

  // Global audio parameters.
  static constexpr std::string_view AUDIO_LOOP = "Loop";
  static constexpr std::string_view AUDIO_MUSIC_LOOP = "MusicLoop";

  // Hazard names: the first seven are terrain material names, the rest sprite names or values
  // set on hazard objects. Hazard effects and achievements are chosen by them.
  static constexpr std::string_view HAZARD_LAVA = "MagmaFerr";
  static constexpr std::string_view HAZARD_ACID = "AcidFerr";
  static constexpr std::string_view HAZARD_TAR = "TarGoopFerr";
  static constexpr std::string_view HAZARD_TOXIC = "ToxicSludgeFerr";
  static constexpr std::string_view HAZARD_COAL_PILE = "CoalPileFerr";
  static constexpr std::string_view HAZARD_REBAR = "RebarFerr";
  static constexpr std::string_view HAZARD_SPIKES = "SpikesFerr";
  // From here on the names are not terrain materials. BasicUtils::getHazardMaterial can still
  // return one of them, from the sprite of an object without a terrain path.
  static constexpr std::string_view HAZARD_LASERS = "Lasers_Trip_tile";
  static constexpr std::string_view HAZARD_ELECTRIC_ANCHOR = "Anchor";
  static constexpr std::string_view HAZARD_SAW = "Saw";
  static constexpr std::string_view HAZARD_COAL = "FlyingHotCoals";
  static constexpr std::string_view HAZARD_FAN = "Fan";
  static constexpr std::string_view HAZARD_RIVET = "HotRivet";
  // A different text from HAZARD_LAVA's "MagmaFerr", so code that treats both as lava has to test
  // both names.
  static constexpr std::string_view HAZARD_LAVA_BLOB = "Magma_Blob";
  static constexpr std::string_view HAZARD_FIRE = "Fire";
  static constexpr std::string_view HAZARD_CRUSHER = "Crusher";
  static constexpr std::string_view HAZARD_SEA_MINE = "SeaMine";
  static constexpr std::string_view HAZARD_PROX_MINE = "ProxMine";
  static constexpr std::string_view HAZARD_DRONE = "Drone";
  static constexpr std::string_view HAZARD_MEKRA_SHIELD = "Mekra_Shield";
  static constexpr std::string_view HAZARD_MEKRA_LASER = "Mekra_Laser";

  // The game's shape.
  static constexpr int TOTAL_WORLDS = 5;
  static constexpr int LEVELS_PER_WORLD = 6;
  // Written out as a number and checked below against 5 worlds of 6 levels. A new game also
  // creates 30 level records, so a change here reaches the save data.
  static constexpr int TOTAL_LEVELS = 30;
  static constexpr int BOTS_PER_LEVEL = 8;
  // 30 levels with 8 bots each; changing either factor without this total stops the build.
  static constexpr int TOTAL_BOTS = 240;
  // Follows the level naming pattern, so BasicUtils reads it as world "00", level "01" and the
  // level name "Intro Cinematic".
  static constexpr std::string_view SCENE_INTRO_CINEMATIC = "00.01 Intro Cinematic";

  // Colours (red, green, blue, alpha).
  static constexpr engine::Color ColorDarkGrey{0.1333333f, 0.1058824f, 0.1058824f, 1.0f};
  // Fully transparent, but the colour channels stay at 1, so raising alpha alone fades in white
  // and not grey.
  static constexpr engine::Color ColorClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
  // The 0.5 applies to the grey channels; alpha is 0.25, a quarter.
  static constexpr engine::Color ColorGreyHalfAlpha{0.5f, 0.5f, 0.5f, 0.25f};
  static constexpr engine::Color ColorBotGreen{0.8297744f, 0.9811321f, 0.5414739f, 1.0f};
  static constexpr engine::Color ColorBotDarkGreen{0.7038497f, 0.8207547f, 0.4761926f, 1.0f};

  // Stored-preference keys of the video options.
  static constexpr std::string_view SETTINGS_VSYNC = "Velmora Settings VSync";
  // The text is itself the storage key: after a change, a value saved under the old text is no
  // longer found.
  static constexpr std::string_view SETTINGS_RESOLUTION = "Velmora Settings Resolution";

  // Rumble profiles (asset names under the rumble address prefix).
  static constexpr std::string_view RUMBLE_HEROLAND = "HeroLandRumble";
  static constexpr std::string_view RUMBLE_HERODEATH = "HeroDeathRumble";
  static constexpr std::string_view RUMBLE_EARTHQUAKE = "EarthquakeRumble";
  static constexpr std::string_view RUMBLE_MEKRAPULL = "MekraPullRumble";
  static constexpr std::string_view RUMBLE_MEKRADETACH = "MekraDetachRumble";
  static constexpr std::string_view RUMBLE_MEKRADEFEAT = "MekraDefeatRumble";
  static constexpr std::string_view RUMBLE_COLLECTABLE = "CollectableRumble";
  static constexpr std::string_view RUMBLE_ANCHORDETACH = "AnchorDetachRumble";
  static constexpr std::string_view RUMBLE_SHORTBURST = "ShortBurstRumble";
};

// The masks are built from their layer lists; these pin them to the values the saved scenes and
// the rest of the game were authored against.
static_assert(Constants::MASK_MOVINGOBJECT_RESET == 1073906692);
// 1 + 2048 + 4096 + 32768 + 131072 + 1073741824, for layers 0, 11, 12, 15, 17 and 30.
static_assert(Constants::MASK_GRAPPLE_BLOCKS == 1073911809);
// Layers 8, 9, 12, 15, 17, 29 and 30. A failure here means that a layer number or the mask's list
// has changed.
static_assert(Constants::MASK_HAZARD_COLLIDERS == 1610781440);
// 1 + 2048 + 32768 + 131072, for layers 0, 11, 15 and 17.
static_assert(Constants::BABY_BOT_GROUND == 165889);
static_assert(Constants::TOTAL_LEVELS == Constants::TOTAL_WORLDS * Constants::LEVELS_PER_WORLD);
// Relies on the level total checked just above, so a new world or level count has to be carried
// through both totals.
static_assert(Constants::TOTAL_BOTS == Constants::TOTAL_LEVELS * Constants::BOTS_PER_LEVEL);
