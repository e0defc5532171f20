/*
 * Tests the unlock rules for skins on a bare game manager, without booting the game. A test writes
 * level records into a new save, calls EvaluateSkinUnlocks, and then reads two results: the save's
 * set of unlocked skins and the static list of skins waiting for their reveal. The set only grows,
 * while the list collects new unlocks until someone clears it. The parameterised part runs a near
 * miss and then the real condition on the same save, so each case also shows that a locked skin
 * can still be earned later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "tests/support/ScopedTestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using ID = DefinedSkins::ID;

// The skin table on a game manager with a new game loaded, every skin in the list.
class DefinedSkinsTest : public ::testing::Test {
 public:
  // Builds the state in a fixed order: the data path first, so that documents land in the test
  // directory, then the skins, and the new save last.
  DefinedSkinsTest() {
    engine::Paths::SetPersistentDataPath((dir.path() / "files").string());  // its documents stay inside dir
    engine::GameObject* object = engine::World::CreateGameObject("GameManager");
    skins = object->AddComponent<DefinedSkins>();
    // Fills the list so that each position equals the id; the test on list order swaps positions
    // to break this on purpose.
    for (int id = 0; id < DefinedSkins::k_Count; ++id) {
      auto skin = std::make_shared<Skin>();
      skin->ID = static_cast<ID>(id);
      skins->SkinList.push_back(skin);
    }
    skins->DefaultSkin = skins->SkinList.front();
    manager = object->AddComponent<GameManager>();
    manager->SaveManager.NewGame(0);
  }

  GameSaveData& save() { return *manager->GameData(); }
  // The build list has few levels, so records are made here with their world and level.
  LevelSaveData& level(int world, int number) {
    // Searches first, so that a second call for the same level changes its record instead of
    // adding a rival one.
    for (LevelSaveData& record : save().LEVEL_RECORDS) {
      if (record.WORLD == world && record.LEVEL == number) return record;
    }
    LevelSaveData& made = save().LEVEL_RECORDS.emplace_back(-1);
    made.WORLD = world;
    made.LEVEL = number;
    return made;
  }
  // Overwrites the whole result of a level. The default of one death keeps the deathless skin
  // locked unless a test asks for zero.
  void Complete(int world, int number, std::vector<int> bots, int deaths = 1) {
    LevelSaveData& record = level(world, number);
    record.COMPLETED_COUNT = 1;
    record.DEATHS = deaths;
    record.ROBOT_IDS = std::move(bots);
  }
  std::vector<int> Unlocked() {
    // A new save has no set at all until the first evaluation, so a missing set reads as empty.
    return save().UNLOCKED_SKINS ? save().UNLOCKED_SKINS->Values() : std::vector<int>{};
  }

  // Empty for the test, as it was afterwards.
  testsupport::ScopedOverride<std::vector<ID>> skinsToAnimate_{DefinedSkins::SkinsToAnimateUnlock, {}};
  // Members are destroyed in reverse order, so the engine goes first, then this directory, and the
  // reveal list is restored last.
  testsupport::ScopedTestDirectory dir{"velmora-skins"};
  engine::Engine e;
  DefinedSkins* skins = nullptr;
  GameManager* manager = nullptr;
};

const std::vector<int> k_AllBots{0, 1, 2, 3, 4, 5, 6, 7};

TEST_F(DefinedSkinsTest, TheFirstEvaluationHoldsOnlyTheDefaultSkin) {
  EXPECT_FALSE(save().UNLOCKED_SKINS.has_value());
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(Unlocked(), std::vector<int>{0});
  // The default skin is entered into the set but is not announced as something new.
  EXPECT_TRUE(DefinedSkins::SkinsToAnimateUnlock.empty());
}

TEST_F(DefinedSkinsTest, TheLastBossUnlocksTheGoldSkinOnce) {
  skins->EvaluateSkinUnlocks();
  Complete(5, 6, {});
  skins->EvaluateSkinUnlocks();
  // The second call on an unchanged save must add nothing to the set or to the reveal list.
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1}));
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock, std::vector<ID>{ID::BotOfGold});
  // Never taken back.
  level(5, 6).COMPLETED_COUNT = 0;
  // The rule no longer holds now, yet the skin stays: unlocks are added to the set and are not
  // worked out anew.
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1}));
}

TEST_F(DefinedSkinsTest, AWorldSkinNeedsEveryBotOfItsSixLevels) {
  for (int l = 1; l <= 5; ++l) Complete(1, l, k_AllBots);
  // Seven bots here make 47 of the world's 48. All six levels are completed, so the missing bot
  // alone decides.
  Complete(1, 6, {0, 1, 2, 3, 4, 5, 6});
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(Unlocked(), std::vector<int>{0});
  level(1, 6).ROBOT_IDS = k_AllBots;
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 3}));
}

TEST_F(DefinedSkinsTest, NoDeathsNeedsEveryLevelCompleted) {
  for (int w = 1; w <= 5; ++w) {
    for (int l = 1; l <= 6; ++l) {
      // Skips 3-2, which leaves 29 deathless levels. A level without a result must block the skin
      // even though it has no deaths to count.
      if (w != 3 || l != 2) Complete(w, l, {}, 0);
    }
  }
  skins->EvaluateSkinUnlocks();
  // Checks a single id and not the whole set, because completing 5-6 unlocks the gold skin as
  // well.
  EXPECT_FALSE(save().UNLOCKED_SKINS->Contains(static_cast<int>(ID::Nos4Bot2)));
  Complete(3, 2, {}, 0);
  skins->EvaluateSkinUnlocks();
  EXPECT_TRUE(save().UNLOCKED_SKINS->Contains(static_cast<int>(ID::Nos4Bot2)));
}

TEST_F(DefinedSkinsTest, UnlocksOfOneSaveComeInListOrder) {
  for (int w = 1; w <= 5; ++w) {
    for (int l = 1; l <= 6; ++l) Complete(w, l, k_AllBots);
  }
  // The list's order, not the ids', decides.
  std::swap(skins->SkinList[1], skins->SkinList[8]);
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock,
            (std::vector<ID>{ID::TarvoVolt, ID::Pixel, ID::ToxicAssembler, ID::GrapOTron, ID::Protovesk,
                             ID::TwinItMekra, ID::BotOfGold}));
}

TEST_F(DefinedSkinsTest, LookupsFallBackToTheDefaultSkin) {
  // Removes TarvoVolt, the last entry, so that looking it up has to fall back.
  skins->SkinList.pop_back();
  EXPECT_EQ(skins->GetSkin(ID::TarvoVolt), skins->DefaultSkin);
  EXPECT_EQ(skins->GetSkin(ID::Pixel)->ID, ID::Pixel);

  const Skin& normal = *skins->DefaultSkin;
  const Skin& pixel = *skins->GetSkin(ID::Pixel);
  // The default skin counts as unlocked even before the save has a set.
  EXPECT_FALSE(normal.isLocked());
  EXPECT_TRUE(pixel.isLocked());  // no unlocked set yet
  save().UNLOCKED_SKINS = OrderedIdSet{0, 3};
  // The same object changes its answer, so the lock state is read from the save at each call.
  EXPECT_FALSE(pixel.isLocked());
}

// One rule, with a save that meets it and one that only just misses it.
struct RuleCase {
  const char* name;
  ID skin;
  std::function<void(DefinedSkinsTest&)> meets;
  std::function<void(DefinedSkinsTest&)> misses;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class DefinedSkinsRuleTest : public DefinedSkinsTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  bool Holds(ID id) { return save().UNLOCKED_SKINS && save().UNLOCKED_SKINS->Contains(static_cast<int>(id)); }
  bool Announced(ID id) {
    const auto& list = DefinedSkins::SkinsToAnimateUnlock;
    return std::find(list.begin(), list.end(), id) != list.end();
  }
};

// Runs the near miss first, on the same save. The second setup overwrites the records that matter,
// and the skin must then appear as the newest entry. Skins unlocked by the near miss are already
// listed by that time.
TEST_P(DefinedSkinsRuleTest, UnlocksExactlyWhenItsRuleIsMet) {
  const RuleCase& c = GetParam();
  c.misses(*this);
  skins->EvaluateSkinUnlocks();
  EXPECT_FALSE(Holds(c.skin)) << "unlocked by the save that misses the rule";
  EXPECT_FALSE(Announced(c.skin));

  c.meets(*this);
  skins->EvaluateSkinUnlocks();
  EXPECT_TRUE(Holds(c.skin)) << "still locked by the save that meets the rule";
  EXPECT_TRUE(Announced(c.skin));
  // Other skins may unlock in the same call. For TarvoVolt, the fifth world's skin does too, but
  // it stands earlier in the list.
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock.back(), c.skin) << "the last of this save's unlocks";
}

void AllBotsInWorld(DefinedSkinsTest& f, int world, int lastLevelBots) {
  for (int l = 1; l <= 6; ++l) {
    std::vector<int> bots = k_AllBots;
    // Shrinks the list from the end: 7 keeps ids 0 to 6, and 8 changes nothing.
    if (l == 6) bots.resize(static_cast<std::size_t>(lastLevelBots));
    f.Complete(world, l, bots);
  }
}

// Both setups complete all six levels and differ by one bot in the last, 48 against 47.
RuleCase WorldCase(const char* name, ID skin, int world) {
  return {name, skin, [world](DefinedSkinsTest& f) { AllBotsInWorld(f, world, 8); },
          [world](DefinedSkinsTest& f) { AllBotsInWorld(f, world, 7); }};
}

// Every level completed with every bot and no death, but for the last level's deaths and bots.
void EveryLevel(DefinedSkinsTest& f, int deathsInLast, int botsInLast) {
  for (int w = 1; w <= 5; ++w) {
    for (int l = 1; l <= 6; ++l) {
      // Only 5-6 varies, so passing 7 bots gives 239 in all, and passing one death gives 29
      // deathless levels.
      const bool last = w == 5 && l == 6;
      std::vector<int> bots = k_AllBots;
      if (last) bots.resize(static_cast<std::size_t>(botsInLast));
      f.Complete(w, l, bots, last ? deathsInLast : 0);
    }
  }
}

// These names contain no spaces or signs, so they serve as test names directly.
INSTANTIATE_TEST_SUITE_P(
    Rules, DefinedSkinsRuleTest,
    ::testing::Values(
        RuleCase{"GoldNeedsTheLastBoss", ID::BotOfGold, [](DefinedSkinsTest& f) { f.Complete(5, 6, {}); },
                 [](DefinedSkinsTest& f) {
                   // A near miss from two sides: everything in the last world except its boss, and
                   // then the boss of another world.
                   for (int l = 1; l <= 5; ++l) f.Complete(5, l, k_AllBots, 0);
                   f.Complete(4, 6, k_AllBots, 0);
                 }},
        RuleCase{"NoDeathsNeedsEveryLevelWithoutADeath", ID::Nos4Bot2,
                 [](DefinedSkinsTest& f) { EveryLevel(f, 0, 8); }, [](DefinedSkinsTest& f) { EveryLevel(f, 1, 8); }},
        WorldCase("PixelNeedsEveryBotOfWorldOne", ID::Pixel, 1),
        WorldCase("ToxicAssemblerNeedsEveryBotOfWorldTwo", ID::ToxicAssembler, 2),
        WorldCase("GrapOTronNeedsEveryBotOfWorldThree", ID::GrapOTron, 3),
        WorldCase("ProtoveskNeedsEveryBotOfWorldFour", ID::Protovesk, 4),
        WorldCase("TwinItMekraNeedsEveryBotOfWorldFive", ID::TwinItMekra, 5),
        RuleCase{"TarvoVoltNeedsAll240Bots", ID::TarvoVolt, [](DefinedSkinsTest& f) { EveryLevel(f, 0, 8); },
                 [](DefinedSkinsTest& f) { EveryLevel(f, 0, 7); }}),
    [](const ::testing::TestParamInfo<RuleCase>& rule) { return std::string(rule.param.name); });

TEST_F(DefinedSkinsTest, AWorldSkinIsNotTakenFromAnotherWorldsBots) {
  for (int l = 1; l <= 6; ++l) Complete(2, l, k_AllBots);
  skins->EvaluateSkinUnlocks();
  // 4 is ToxicAssembler. The gold skin stays locked as well, since the boss beaten here is not the
  // last one.
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 4}));
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock, std::vector<ID>{ID::ToxicAssembler});
}

TEST_F(DefinedSkinsTest, TheRevealListGrowsAcrossSavesUntilItIsEmptied) {
  // No bots are recorded, so this save unlocks the gold skin alone.
  Complete(5, 6, {});
  skins->EvaluateSkinUnlocks();
  // Completes the first world afterwards; its skin joins the list behind the one still waiting
  // there.
  for (int l = 1; l <= 6; ++l) Complete(1, l, k_AllBots);
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock, (std::vector<ID>{ID::BotOfGold, ID::Pixel}));
  // The skins screen empties it after its reveal; skins already unlocked are not listed again.
  DefinedSkins::SkinsToAnimateUnlock.clear();
  skins->EvaluateSkinUnlocks();
  EXPECT_TRUE(DefinedSkins::SkinsToAnimateUnlock.empty());
}

TEST_F(DefinedSkinsTest, WithoutASaveNothingIsEvaluated) {
  // With no save loaded the evaluation has to return without touching the reveal list. Only that
  // list is checked, because save() needs a loaded save.
  manager->SaveManager.Reset();
  skins->EvaluateSkinUnlocks();
  EXPECT_TRUE(DefinedSkins::SkinsToAnimateUnlock.empty());
}

}  // namespace
