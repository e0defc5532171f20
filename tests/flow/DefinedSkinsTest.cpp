#include <gtest/gtest.h>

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
 protected:
  DefinedSkinsTest() {
    engine::Paths::SetPersistentDataPath((dir.path() / "files").string());  // its documents stay inside dir
    engine::GameObject* object = engine::World::CreateGameObject("GameManager");
    skins = object->AddComponent<DefinedSkins>();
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
    for (LevelSaveData& record : save().LEVEL_RECORDS) {
      if (record.WORLD == world && record.LEVEL == number) return record;
    }
    LevelSaveData& made = save().LEVEL_RECORDS.emplace_back(-1);
    made.WORLD = world;
    made.LEVEL = number;
    return made;
  }
  void Complete(int world, int number, std::vector<int> bots, int deaths = 1) {
    LevelSaveData& record = level(world, number);
    record.COMPLETED_COUNT = 1;
    record.DEATHS = deaths;
    record.ROBOT_IDS = std::move(bots);
  }
  std::vector<int> Unlocked() {
    return save().UNLOCKED_SKINS ? save().UNLOCKED_SKINS->Values() : std::vector<int>{};
  }

  // Empty for the test, as it was afterwards.
  testsupport::ScopedOverride<std::vector<ID>> skinsToAnimate_{DefinedSkins::SkinsToAnimateUnlock, {}};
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
  EXPECT_TRUE(DefinedSkins::SkinsToAnimateUnlock.empty());
}

TEST_F(DefinedSkinsTest, TheLastBossUnlocksTheGoldSkinOnce) {
  skins->EvaluateSkinUnlocks();
  Complete(5, 6, {});
  skins->EvaluateSkinUnlocks();
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1}));
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock, std::vector<ID>{ID::BotOfGold});
  // Never taken back.
  level(5, 6).COMPLETED_COUNT = 0;
  skins->EvaluateSkinUnlocks();
  EXPECT_EQ(Unlocked(), (std::vector<int>{0, 1}));
}

TEST_F(DefinedSkinsTest, AWorldSkinNeedsEveryBotOfItsSixLevels) {
  for (int l = 1; l <= 5; ++l) Complete(1, l, k_AllBots);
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
      if (w != 3 || l != 2) Complete(w, l, {}, 0);
    }
  }
  skins->EvaluateSkinUnlocks();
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
  skins->SkinList.pop_back();
  EXPECT_EQ(skins->GetSkin(ID::TarvoVolt), skins->DefaultSkin);
  EXPECT_EQ(skins->GetSkin(ID::Pixel)->ID, ID::Pixel);

  const Skin& normal = *skins->DefaultSkin;
  const Skin& pixel = *skins->GetSkin(ID::Pixel);
  EXPECT_FALSE(normal.isLocked());
  EXPECT_TRUE(pixel.isLocked());  // no unlocked set yet
  save().UNLOCKED_SKINS = OrderedIdSet{0, 3};
  EXPECT_FALSE(pixel.isLocked());
}

}  // namespace
