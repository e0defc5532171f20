#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "flow/Achievement.h"
#include "flow/DefinedAchievements.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "hero/Hero.h"
#include "hero/IHeroFollower.h"
#include "tests/support/ScopedTestDirectory.h"

namespace achievement_test {

using ID = DefinedAchievements::ID;
using Type = DefinedAchievements::UnlockType;
using Icon = DefinedAchievements::IconAddress;

// A freed bot that follows the hero.
class TestFollower : public engine::Component, public IHeroFollower {
 public:
  engine::Component& FollowerComponent() override { return *this; }
  void Scatter() override {}
};

// A game manager with a new game in slot 0 and a hero, as the rules see them: the save, the
// run's death count and last hazard, and the hero's followers.
class AchievementWorld : public ::testing::Test {
 public:
  AchievementWorld() {
    engine::Paths::SetPersistentDataPath((dir.path() / "files").string());  // documents stay inside dir
    engine::GameObject* object = engine::World::CreateGameObject("GameManager");
    manager = object->AddComponent<GameManager>();
    manager->SaveManager.hooks.showSaveIndicator = [this](float) { ++writes; };
    manager->SaveManager.NewGame(0);
    engine::GameObject* heroObject = engine::World::CreateGameObject("Hero");
    hero = heroObject->AddComponent<Hero>();
    manager->hero = hero;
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
  void Complete(int world, int number, int bots = 0, int deaths = 1) {
    LevelSaveData& record = level(world, number);
    record.COMPLETED_COUNT = 1;
    record.DEATHS = deaths;
    record.ROBOT_IDS.clear();
    for (int i = 0; i < bots; ++i) record.ROBOT_IDS.push_back(i);
  }
  // Levels in world-major order from (1, 1), each completed.
  void CompleteLevels(int count, int bots = 0, int deaths = 1) {
    for (int i = 0; i < count; ++i) Complete(1 + i / 6, 1 + i % 6, bots, deaths);
  }
  void Follow(int bots) {
    for (int i = 0; i < bots; ++i) {
      auto* bot = engine::World::CreateGameObject("Bot")->AddComponent<TestFollower>();
      hero->followingRobots.emplace_back(*bot);
    }
  }
  void DieTo(std::string hazard) { manager->LastDeathHazard = std::move(hazard); }
  void Unlock(const std::vector<ID>& ids) {
    for (ID id : ids) save().UNLOCKED_ACHIEVEMENTS.Add(static_cast<int>(id));
  }
  // Every id from first to last, in value order.
  static std::vector<ID> Range(ID first, ID last) {
    std::vector<ID> ids;
    for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) ids.push_back(static_cast<ID>(i));
    return ids;
  }
  static std::vector<ID> AllBut(std::vector<ID> left) {
    std::vector<ID> ids;
    for (int i = 0; i < DefinedAchievements::k_Count; ++i) {
      const ID id = static_cast<ID>(i);
      if (std::find(left.begin(), left.end(), id) == left.end()) ids.push_back(id);
    }
    return ids;
  }
  bool Holds(ID id) { return save().UNLOCKED_ACHIEVEMENTS.Contains(static_cast<int>(id)); }
  static bool Rule(ID id) {
    const Achievement* row = DefinedAchievements::Find(id);
    return row && row->unlockCheck && row->unlockCheck();
  }

  testsupport::ScopedTestDirectory dir{"velmora-achievements"};
  engine::Engine e;
  GameManager* manager = nullptr;
  Hero* hero = nullptr;
  int writes = 0;  // documents written through the save manager
};

}  // namespace achievement_test
