/*
 * Checks the achievement table rule by rule, then checks how a whole evaluation pass unlocks its
 * rows. Each entry in k_Rules pairs a state that satisfies a rule with one that narrowly fails it,
 * and the parameterised tests run the entries against the static table in DefinedAchievements. The
 * AchievementTable tests look at the table as a whole: ids, grouping by unlock type, hazard names,
 * icons and translated texts. The AchievementPass tests run the local service and compare the ids
 * it adds to the save, so there the order of the rows matters. Setups change the save and the game
 * manager, so they have to run before a rule is asked and before the save is reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "engine/files/Paths.h"
#include "engine/locale/StringTable.h"
#include "engine/render/SpriteAtlas.h"
#include "flow/Achievement.h"
#include "flow/DefinedAchievements.h"
#include "foundation/Model/SaveIdNames.h"
#include "services/AchievementSystem/LocalAchievementSystem.h"
#include "tests/flow/AchievementFixture.h"
#include "tests/support/CaseNames.h"

namespace achievement_test {
namespace {

using Setup = std::function<void(AchievementWorld&)>;

// One row of the table: where it sits, what it is, and a fixture that meets its rule beside one
// that just misses it.
struct RuleCase {
  const char* name;
  // Counted from 1, so the row test reads list[row - 1]; row 44 is index 43, the last one.
  int row;
  ID id;
  Type type;
  Icon icon;
  Setup meets;  // empty: the rule never holds (the grapple states unlock the row themselves)
  // Filled in for every row, the grapple ones included, because the failing test calls it without
  // checking for an empty function.
  Setup misses;
};
// googletest finds this through the argument's namespace and prints the case name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The lambda keeps only the pointer, so the name must outlive the table; the callers pass string
// literals, which do.
Setup hazard(const char* name) {
  return [name](AchievementWorld& w) { w.DieTo(name); };
}
// Completes all five boss levels, where only the boss of the given world gets the given deaths.
// bosses(1, 1) therefore leaves four deathless bosses beside the one that fails, which shows that
// the rule reads its own boss and not just some boss. bosses(5, 0) is the state with five
// deathless bosses.
Setup bosses(int world, int deaths) {
  return [world, deaths](AchievementWorld& w) {
    // Level 6 is the boss level of a world, and 8 is its full set of bots, so no bot is missing
    // here.
    for (int other = 1; other <= 5; ++other) w.Complete(other, 6, 8, other == world ? deaths : 0);
  };
}
// The near miss for a floor: the bosses of the other four worlds are done, and in the world itself
// level 5 is done but not level 6. A rule that looked at the wrong world or at the wrong level
// would hold here and fail the test.
Setup floorsBut(int world) {
  return [world](AchievementWorld& w) {
    for (int other = 1; other <= 5; ++other) {
      // Leaves out the boss of the world under test; completing it would meet the rule.
      if (other != world) w.Complete(other, 6);
    }
    // Progress inside the right world that still stops one level short of its boss.
    w.Complete(world, 5);
  };
}
// Only the boss level is completed, so levels 1 to 5 of the world are shown not to be needed for
// its floor.
Setup floor(int world) {
  return [world](AchievementWorld& w) { w.Complete(world, 6); };
}

// The entries follow the order of the real table, and a row inserted or moved there shifts the
// expected number of each row after it. A near miss should break one condition only, so that a
// failure points at that condition.
const std::vector<RuleCase> k_Rules = {
    {"grapple first bolt is left to the grapple states", 1, ID::GRAPPLE_FIRST_BOLT, Type::Instant, Icon::bolt_1, {},
     [](AchievementWorld& w) { w.CompleteLevels(30, 8, 0); }},
    {"grapple miss 100 is left to the grapple states", 2, ID::GRAPPLE_MISS_100, Type::Instant, Icon::bolt_2, {},
     [](AchievementWorld& w) { w.DieTo("Saw"); }},
    {"saved first bot needs one bot", 3, ID::SAVED_FIRST_BOT, Type::OnSave, Icon::bots_get_1,
     [](AchievementWorld& w) { w.level(3, 2).ROBOT_IDS = {5}; }, [](AchievementWorld& w) { w.Complete(1, 1, 0); }},
    {"saved all bots any world needs a world completed with every bot", 4, ID::SAVED_ALL_BOTS_ANY_WORLD,
     Type::OnSave, Icon::bots_get_2,
     [](AchievementWorld& w) {
       // All six levels of one world with 8 bots each, 48 in total, are enough; the other worlds
       // stay untouched.
       for (int l = 1; l <= 6; ++l) w.Complete(2, l, 8);
     },
     [](AchievementWorld& w) {
       // Starts from the state that meets the rule, so the next line is the only difference.
       for (int l = 1; l <= 6; ++l) w.Complete(2, l, 8);
       w.level(2, 4).COMPLETED_COUNT = 0;  // its bots without finishing it
     }},
    {"saved half bots needs 120", 5, ID::SAVED_HALF_BOTS, Type::OnSave, Icon::bots_get_3,
     [](AchievementWorld& w) { w.CompleteLevels(15, 8); },
     [](AchievementWorld& w) {
       // 15 levels with 8 bots each give exactly 120, the state that meets the rule.
       w.CompleteLevels(15, 8);
       // With six levels to a world, 3-3 is the fifteenth level (6 + 6 + 3), so it is one of those
       // filled above. Taking one bot from it leaves 119.
       w.level(3, 3).ROBOT_IDS.pop_back();
     }},
    {"saved 90 percent bots needs more than 215", 6, ID::SAVED_90PERCENT_BOTS, Type::OnSave, Icon::bots_get_4,
     [](AchievementWorld& w) { w.CompleteLevels(27, 8); },
     [](AchievementWorld& w) {
       // 27 levels with 8 bots each give 216, which is 90 percent of 240.
       w.CompleteLevels(27, 8);
       // 5-3 is the twenty-seventh level (4 * 6 + 3). One bot fewer leaves 215, the highest total
       // that must still fail.
       w.level(5, 3).ROBOT_IDS.pop_back();
     }},
    {"saved all bots needs all 240", 7, ID::SAVED_ALL_BOTS, Type::OnSave, Icon::bots_get_5,
     [](AchievementWorld& w) { w.CompleteLevels(30, 8); },
     [](AchievementWorld& w) {
       w.CompleteLevels(30, 8);
       // Leaves 239 of the 240 bots, so a single missing bot anywhere keeps the row locked.
       w.level(4, 4).ROBOT_IDS.pop_back();
     }},
    {"die with bot needs an unbanked follower", 8, ID::DIE_WITH_BOT, Type::OnDeath, Icon::bots_miss_1,
     [](AchievementWorld& w) { w.Follow(2); }, [](AchievementWorld& w) { w.CompleteLevels(3, 8); }},
    {"missed bot boss level needs a completed boss level short of a bot", 9, ID::MISSED_BOT_BOSS_LEVEL, Type::OnSave,
     Icon::bots_miss_1, [](AchievementWorld& w) { w.Complete(3, 6, 7); },
     [](AchievementWorld& w) {
       // Covers one half of the rule: a boss level that is completed but has all its bots.
       w.Complete(3, 6, 8);
       w.level(4, 6).ROBOT_IDS = {1, 2};  // not completed
     }},
    {"completed first level needs level 1 1", 10, ID::COMPLETED_FIRST_LEVEL, Type::OnSave, Icon::hook_1,
     [](AchievementWorld& w) { w.Complete(1, 1); },
     [](AchievementWorld& w) {
       // Another level of the same world is finished, which must not stand in for 1-1.
       w.Complete(1, 2);
       // Calling level() gives 1-1 a record with no deaths but no completion, so a mere record
       // must not count as a finished level.
       w.level(1, 1).DEATHS = 0;
     }},
    {"completed first floor needs its boss", 11, ID::COMPLETED_FIRST_FLOOR, Type::OnSave, Icon::Flr_1, floor(1),
     floorsBut(1)},
    {"completed second floor needs its boss", 12, ID::COMPLETED_SECOND_FLOOR, Type::OnSave, Icon::Flr_2, floor(2),
     floorsBut(2)},
    {"completed third floor needs its boss", 13, ID::COMPLETED_THIRD_FLOOR, Type::OnSave, Icon::Flr_3, floor(3),
     floorsBut(3)},
    {"completed fourth floor needs its boss", 14, ID::COMPLETED_FOURTH_FLOOR, Type::OnSave, Icon::Flr_4, floor(4),
     floorsBut(4)},
    {"completed fifth floor needs its boss", 15, ID::COMPLETED_FIFTH_FLOOR, Type::OnSave, Icon::Flr_5, floor(5),
     floorsBut(5)},
    {"completed the game needs the last boss", 16, ID::COMPLETED_THE_GAME, Type::OnSave, Icon::Vesk_Happy_1, floor(5),
     floorsBut(5)},
    {"deaths none any level needs a completed level without deaths", 17, ID::DEATHS_NONE_ANY_LEVEL, Type::OnSave,
     Icon::Vesk_Cool_1, [](AchievementWorld& w) { w.Complete(2, 3, 0, 0); },
     [](AchievementWorld& w) {
       // Thirty completed levels with one death each: plenty of completions, but none of them
       // deathless.
       w.CompleteLevels(30, 0, 1);
       // Makes 2-3 the only deathless level; the next line then takes its completion away, so no
       // level has both at once.
       w.level(2, 3).DEATHS = 0;
       // Zero deaths on a level that was never finished must not count, or each untouched level
       // would unlock the row.
       w.level(2, 3).COMPLETED_COUNT = 0;
     }},
    {"deaths none all bosses needs every boss without deaths", 18, ID::DEATHS_NONE_ALL_BOSSES, Type::OnSave,
     Icon::Vesk_Cool_3, bosses(5, 0),
     [](AchievementWorld& w) {
       for (int world = 1; world <= 4; ++world) w.Complete(world, 6, 8, 0);  // the last boss has no result yet
     }},
    {"deaths none first boss", 19, ID::DEATHS_NONE_FIRST_BOSS, Type::OnSave, Icon::Mekra_1, bosses(1, 0), bosses(1, 1)},
    {"deaths none second boss", 20, ID::DEATHS_NONE_SECOND_BOSS, Type::OnSave, Icon::Mekra_2, bosses(2, 0),
     bosses(2, 1)},
    {"deaths none third boss", 21, ID::DEATHS_NONE_THIRD_BOSS, Type::OnSave, Icon::Mekra_3, bosses(3, 0), bosses(3, 1)},
    {"deaths none fourth boss", 22, ID::DEATHS_NONE_FOURTH_BOSS, Type::OnSave, Icon::Mekra_4, bosses(4, 0),
     bosses(4, 1)},
    {"deaths none fifth boss", 23, ID::DEATHS_NONE_FIFTH_BOSS, Type::OnSave, Icon::Mekra_5, bosses(5, 0), bosses(5, 1)},
    {"deaths none half levels needs fifteen", 24, ID::DEATHS_NONE_HALF_LEVELS, Type::OnSave, Icon::Vesk_Happy_1,
     [](AchievementWorld& w) { w.CompleteLevels(15, 0, 0); },
     [](AchievementWorld& w) {
       w.CompleteLevels(15, 0, 0);
       // Drops one of the fifteen to unfinished, which leaves fourteen deathless completions, one
       // below the limit.
       w.level(1, 4).COMPLETED_COUNT = 0;
     }},
    {"deaths none all levels needs thirty", 25, ID::DEATHS_NONE_ALL_LEVELS, Type::OnSave, Icon::Vesk_Happy_1,
     [](AchievementWorld& w) { w.CompleteLevels(30, 0, 0); },
     [](AchievementWorld& w) {
       w.CompleteLevels(30, 0, 0);
       // 29 levels are still deathless; the deaths on this one are enough to fail the rule.
       w.level(5, 5).DEATHS = 2;
     }},
    {"deaths 10 any level counts this run", 26, ID::DEATHS_10_ANY_LEVEL, Type::OnDeath, Icon::Vesk_Scared_1,
     [](AchievementWorld& w) { w.manager->DeathCount = 10; },
     [](AchievementWorld& w) {
       // One below the limit of 10 for the current run.
       w.manager->DeathCount = 9;
       // A large total in the save must not help, because this rule reads the manager's
       // DeathCount.
       w.save().TOTAL_DEATHS = 500;
     }},
    {"deaths 25 any level counts this run", 27, ID::DEATHS_25_ANY_LEVEL, Type::OnDeath, Icon::Vesk_Scared_1,
     [](AchievementWorld& w) { w.manager->DeathCount = 25; }, [](AchievementWorld& w) { w.manager->DeathCount = 24; }},
    {"deaths 100 counts the save", 28, ID::DEATHS_100, Type::OnDeath, Icon::Vesk_Fall_1,
     [](AchievementWorld& w) { w.save().TOTAL_DEATHS = 100; },
     [](AchievementWorld& w) {
       // One below the limit of 100 for the save's total.
       w.save().TOTAL_DEATHS = 99;
       // The reverse of the two rows before: here the count of the run is far above the limit and
       // must be ignored.
       w.manager->DeathCount = 150;
     }},
    {"deaths pit", 29, ID::DEATHS_PIT, Type::OnDeath, Icon::Wreck_pit_1, hazard("ToxicSludgeFerr"), hazard("RebarFerr")},
    {"deaths chainsaw", 30, ID::DEATHS_CHAINSAW, Type::OnDeath, Icon::Wreck_saw_1, hazard("Saw"), hazard("saw")},
    {"deaths laser", 31, ID::DEATHS_LASER, Type::OnDeath, Icon::Wreck_laser_1, hazard("Lasers_Trip_tile"),
     hazard("Mekra_Laser")},
    {"deaths hot coals", 32, ID::DEATHS_HOTCOALS, Type::OnDeath, Icon::Wreck_coals_1, hazard("FlyingHotCoals"),
     hazard("CoalPileFerr")},
    {"deaths rivets", 33, ID::DEATHS_RIVETS, Type::OnDeath, Icon::Wreck_rivet_1, hazard("HotRivet"), hazard("Rivet")},
    {"deaths fan", 34, ID::DEATHS_FAN, Type::OnDeath, Icon::Wreck_fan_1, hazard("Fan"), hazard("Fan ")},
    {"deaths crushers", 35, ID::DEATHS_CRUSHERS, Type::OnDeath, Icon::Wreck_crusher_1, hazard("Crusher"),
     hazard("Crushers")},
    {"deaths blob", 36, ID::DEATHS_BLOB, Type::OnDeath, Icon::Wreck_bucket_1, hazard("Magma_Blob"),
     hazard("MagmaFerr")},
    {"deaths drone", 37, ID::DEATHS_DRONE, Type::OnDeath, Icon::Wreck_drone_1, hazard("Drone"), hazard("")},
    {"deaths proximity mine", 38, ID::DEATHS_PROXIMITY_MINE, Type::OnDeath, Icon::Wreck_proxy_mine_1,
     hazard("ProxMine"), hazard("SeaMine")},
    {"deaths sea mine", 39, ID::DEATHS_SEA_MINE, Type::OnDeath, Icon::Wreck_sea_mine_1, hazard("SeaMine"),
     hazard("ProxMine")},
    {"deaths fire", 40, ID::DEATHS_FIRE, Type::OnDeath, Icon::Wreck_fire_1, hazard("Fire"), hazard("FlyingHotCoals")},
    {"deaths electric anchor", 41, ID::DEATHS_ELECTRIC_ANCHOR, Type::OnDeath, Icon::Wreck_elec_bolt_1,
     hazard("Anchor"), hazard("HazardConductor")},
    {"deaths all hazards needs every hazard death in the save", 42, ID::DEATHS_ALL_HAZARDS, Type::OnDeath,
     Icon::Vesk_Explode_1,
     [](AchievementWorld& w) { w.Unlock(AchievementWorld::Range(ID::DEATHS_PIT, ID::DEATHS_MEKRA)); },
     [](AchievementWorld& w) {
       // Stops at the electric anchor, so DEATHS_MEKRA is the hazard row still to be earned.
       w.Unlock(AchievementWorld::Range(ID::DEATHS_PIT, ID::DEATHS_ELECTRIC_ANCHOR));
       w.DieTo("Mekra_Shield");  // the boss's own row is not in the save yet
     }},
    {"deaths mekra", 43, ID::DEATHS_MEKRA, Type::OnDeath, Icon::Mekra_1, hazard("Mekra_Laser"), hazard("Mekra")},
    {"completed all achievements needs every other one", 44, ID::COMPLETED_ALL_ACHIEVEMENTS, Type::OnSave,
     Icon::Vesk_Happy_1,
     [](AchievementWorld& w) { w.Unlock(AchievementWorld::AllBut({ID::COMPLETED_ALL_ACHIEVEMENTS})); },
     [](AchievementWorld& w) {
       // Leaves out the row itself, as the state that meets the rule does, and one ordinary row,
       // so one gap is enough to keep the last row locked.
       w.Unlock(AchievementWorld::AllBut({ID::COMPLETED_ALL_ACHIEVEMENTS, ID::DEATHS_FAN}));
     }},
};

// Combines the world fixture with the case parameter; googletest builds a new object for each test
// and case, so no setup leaks into another.
class AchievementRule : public AchievementWorld, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AchievementRule, SitsAtItsRowWithItsUnlockTypeAndIcon) {
  const RuleCase& c = GetParam();
  // Has to be an ASSERT: with a shorter list the index below would run past the end.
  ASSERT_EQ(DefinedAchievements::list.size(), 44u);
  const Achievement& row = DefinedAchievements::list[static_cast<std::size_t>(c.row - 1)];
  EXPECT_EQ(row.achievementID, c.id);
  EXPECT_EQ(row.unlockType, c.type);
  EXPECT_EQ(row.iconAddress, c.icon);
}

TEST_P(AchievementRule, HoldsForTheFixtureThatMeetsIt) {
  const RuleCase& c = GetParam();
  // An empty std::function converts to false. For the two grapple rows the test then asks the rule
  // on the fresh fixture and expects it not to hold.
  if (!c.meets) {
    EXPECT_FALSE(Rule(c.id)) << "only the grapple states unlock it";
    return;
  }
  c.meets(*this);
  EXPECT_TRUE(Rule(c.id));
}

TEST_P(AchievementRule, FailsForTheFixtureThatJustMissesIt) {
  const RuleCase& c = GetParam();
  c.misses(*this);
  EXPECT_FALSE(Rule(c.id));
}

TEST_P(AchievementRule, NeverHoldsWithoutALoadedSave) {
  const RuleCase& c = GetParam();
  // Runs before the reset because many setups write into the save, which is gone afterwards.
  if (c.meets) c.meets(*this);
  manager->SaveManager.Reset();
  // These are the rules that read the save: those of type OnSave plus two OnDeath rows, the total
  // of 100 deaths and the full hazard set. The other OnDeath rows may still hold from the state of
  // the run, so nothing is asserted for them.
  if (c.type == Type::OnSave || c.id == ID::DEATHS_100 || c.id == ID::DEATHS_ALL_HAZARDS) {
    EXPECT_FALSE(Rule(c.id)) << "a rule over the save";
  } else {
    SUCCEED() << "a rule over the run, not the save";
  }
}

// A name generator is needed because the case names contain spaces, while googletest accepts only
// letters, digits and underscores in a test name.
INSTANTIATE_TEST_SUITE_P(Table, AchievementRule, ::testing::ValuesIn(k_Rules), testsupport::NameOfCase{});

class AchievementTable : public AchievementWorld {};

TEST_F(AchievementTable, HoldsEveryIdOnceAndGroupsTheRowsByTypeInTableOrder) {
  std::set<ID> seen;
  // insert returns false in second for an id already in the set, so a duplicate fails at its own
  // row.
  for (const Achievement& row : DefinedAchievements::list) EXPECT_TRUE(seen.insert(row.achievementID).second);
  EXPECT_EQ(seen.size(), 44u);
  std::size_t grouped = 0;
  // Rebuilds each group by filtering the full list and compares it in order. Together with the sum
  // of the group sizes, this proves that no row is missing from the groups or listed under a
  // second type.
  for (const auto& [type, rows] : DefinedAchievements::UnlockTypeToAchievement) {
    std::vector<ID> expected;
    for (const Achievement& row : DefinedAchievements::list) {
      if (row.unlockType == type) expected.push_back(row.achievementID);
    }
    std::vector<ID> actual;
    for (const Achievement& row : rows) actual.push_back(row.achievementID);
    EXPECT_EQ(actual, expected) << DefinedAchievements::NameOf(type);
    grouped += rows.size();
  }
  EXPECT_EQ(grouped, 44u);
  // The three keys are Instant, OnSave and OnDeath, which hold 2, 23 and 19 rows.
  EXPECT_EQ(DefinedAchievements::UnlockTypeToAchievement.size(), 3u);
}

TEST_F(AchievementTable, EveryPitNameCountsAsAPitAndNothingEmptyMatches) {
  EXPECT_EQ(DefinedAchievements::hazardPitsList,
            (std::vector<std::string>{"MagmaFerr", "AcidFerr", "TarGoopFerr", "ToxicSludgeFerr", "CoalPileFerr"}));
  for (const std::string& pit : DefinedAchievements::hazardPitsList) {
    DieTo(pit);
    EXPECT_TRUE(Rule(ID::DEATHS_PIT)) << pit;
  }
  // Two ways to have no hazard are tried: no value at all here, and an empty name further down.
  manager->LastDeathHazard.reset();
  for (ID id : DefinedAchievements::hazardDeaths) EXPECT_FALSE(Rule(id)) << DefinedAchievements::NameOf(id);
  DieTo("");
  for (ID id : DefinedAchievements::hazardDeaths) EXPECT_FALSE(Rule(id)) << DefinedAchievements::NameOf(id);
  EXPECT_EQ(DefinedAchievements::hazardDeaths, Range(ID::DEATHS_PIT, ID::DEATHS_MEKRA));
}

TEST_F(AchievementTable, TheIconIsTheLockedOneUntilTheSaveHoldsTheAchievement) {
  const Achievement& bolt = *DefinedAchievements::Find(ID::GRAPPLE_FIRST_BOLT);
  EXPECT_EQ(DefinedAchievements::IconKey(bolt), "AchievementIcons[bolt_1_UN]");
  Unlock({ID::GRAPPLE_FIRST_BOLT});
  EXPECT_EQ(DefinedAchievements::IconKey(bolt), "AchievementIcons[bolt_1]");
  manager->SaveManager.Reset();
  EXPECT_EQ(DefinedAchievements::IconKey(bolt), "AchievementIcons[bolt_1_UN]") << "no save: every icon is locked";
}

TEST_F(AchievementTable, TheIconAtlasHoldsEveryIconInBothLooks) {
  const std::optional<engine::SpriteAtlas> atlas = engine::SpriteAtlas::Load("sprites/ui/AchievementIcons.json");
  ASSERT_TRUE(atlas.has_value());
  // 82 sprites make 41 pairs of a normal and a locked look. The exact count also catches a
  // leftover sprite, which the loop below would not notice.
  EXPECT_EQ(atlas->sprites().size(), 82u);
  // Casting each index to Icon relies on the enum running from 0 to k_IconCount - 1 without gaps.
  for (int i = 0; i < DefinedAchievements::k_IconCount; ++i) {
    const std::string name(DefinedAchievements::NameOf(static_cast<Icon>(i)));
    EXPECT_NE(atlas->Find(name), nullptr) << name;
    EXPECT_NE(atlas->Find(name + "_UN"), nullptr) << name << "_UN";
  }
}

TEST_F(AchievementTable, EveryAchievementHasATitleAndADescriptionInEachLanguage) {
  for (const char* locale : {"en", "fr"}) {
    // Reads the shipped file and parses it directly, so the test does not depend on which language
    // is selected.
    std::ifstream file(engine::Paths::ContentFile(std::string("locales/") + locale + "/Achievements-Strings.json"));
    std::stringstream text;
    text << file.rdbuf();
    std::string problem;
    auto table = engine::StringTable::Parse(text.str(), "Achievements-Strings", locale, problem);
    ASSERT_NE(table, nullptr) << locale << ": " << problem;
    for (const Achievement& row : DefinedAchievements::list) {
      const std::string name(DefinedAchievements::NameOf(row.achievementID));
      for (const char* suffix : {"_TITLE", "_DESC"}) {
        const std::string* entry = table->Find(name + suffix);
        // An entry that exists but is empty fails as well, since a player would see a blank line.
        EXPECT_TRUE(entry && !entry->empty()) << locale << " " << name << suffix;
      }
    }
  }
}

// The evaluation order as the device-only service runs it (no game services in the way).
class AchievementPass : public AchievementWorld {
 public:
  // Runs one evaluation and returns the ids it added, in the order the save holds them. The
  // earlier ids are copied first, because the service changes the same set.
  std::vector<ID> Pass(Type type) {
    const std::vector<int> before = save().UNLOCKED_ACHIEVEMENTS.Values();
    service.EvaluateAchievements(type);
    std::vector<ID> added;
    for (int id : save().UNLOCKED_ACHIEVEMENTS.Values()) {
      if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(static_cast<ID>(id));
    }
    return added;
  }
  Velmora::LocalAchievementSystem service;
};

TEST_F(AchievementPass, ADeathToTheSawOnTheTenthTryUnlocksBothInTableOrder) {
  manager->DeathCount = 10;
  DieTo("Saw");
  // Both rules hold at the same death, and row 26 comes before row 30.
  EXPECT_EQ(Pass(Type::OnDeath), (std::vector<ID>{ID::DEATHS_10_ANY_LEVEL, ID::DEATHS_CHAINSAW}));
}

// The full hazard set is row 42 and the boss is row 43. In one pass row 42 is checked while the
// boss is still missing, so it has to wait for another death.
TEST_F(AchievementPass, TheBossDeathThatCompletesTheHazardSetCountsForItOnlyAtTheNextDeath) {
  Unlock(Range(ID::DEATHS_PIT, ID::DEATHS_ELECTRIC_ANCHOR));
  DieTo("Mekra_Shield");
  EXPECT_EQ(Pass(Type::OnDeath), std::vector<ID>{ID::DEATHS_MEKRA});
  // Any later death will do; the hazard rows are already held, so only row 42 is new.
  DieTo("Fall");
  EXPECT_EQ(Pass(Type::OnDeath), std::vector<ID>{ID::DEATHS_ALL_HAZARDS});
}

TEST_F(AchievementPass, TheFirstCompletionOfTheFirstLevelWithoutDeathsUnlocksItsRows) {
  Complete(1, 1, 0, 0);
  EXPECT_EQ(Pass(Type::OnSave), (std::vector<ID>{ID::COMPLETED_FIRST_LEVEL, ID::DEATHS_NONE_ANY_LEVEL}));
}

TEST_F(AchievementPass, AFirstCompletionWithABotAlsoCountsTheBot) {
  Complete(1, 1, 1, 0);
  EXPECT_EQ(Pass(Type::OnSave),
            (std::vector<ID>{ID::SAVED_FIRST_BOT, ID::COMPLETED_FIRST_LEVEL, ID::DEATHS_NONE_ANY_LEVEL}));
}

TEST_F(AchievementPass, TheLastBossUnlocksTheFifthFloorAndTheGameTogether) {
  // 8 bots keep the row for a missed bot out of the result, and 3 deaths keep the deathless rows
  // out.
  Complete(5, 6, 8, 3);
  EXPECT_EQ(Pass(Type::OnSave),
            (std::vector<ID>{ID::SAVED_FIRST_BOT, ID::COMPLETED_FIFTH_FLOOR, ID::COMPLETED_THE_GAME}));
}

TEST_F(AchievementPass, TheLastOnSaveRowSeesEveryUnlockOfItsOwnPass) {
  // 42 held: the pass unlocks the 43rd (the first level) and then the last row with it.
  Unlock(AllBut({ID::COMPLETED_ALL_ACHIEVEMENTS, ID::COMPLETED_FIRST_LEVEL}));
  // 42 held plus the last row itself make 43 of 44, so one ordinary row is still open.
  EXPECT_EQ(Pass(Type::OnSave), std::vector<ID>{}) << "with 42 held and nothing new, the last row waits";
  Complete(1, 1);
  EXPECT_EQ(Pass(Type::OnSave), (std::vector<ID>{ID::COMPLETED_FIRST_LEVEL, ID::COMPLETED_ALL_ACHIEVEMENTS}));
}

}  // namespace
}  // namespace achievement_test
