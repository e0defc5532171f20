/*
 * Runs a spawner that makes copies of a crate at its chute on a timer and removes them when they
 * reach its trigger or when the room is left. Spawner writes the scene data, SpawnerScene builds
 * it, and the tests step time and watch spawnedObjects, the spawner's list of its copies. Removal
 * has two stages: a copy leaves the list and is hidden at once, then is destroyed a moment later.
 * The tests therefore hold copies in Ref, which turns null on destruction.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "level/Props/SpawnTimer.h"
#include "level/Triggers/RoomActivator.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"
#include "tests/support/CaseNames.h"

namespace {

// A spawner as a level places one: its trigger, its room activator, the crate template and a
// chute ten units above it, where the copies stay (the test world has no gravity).
nlohmann::json Spawner(const std::string& name, float x, int count, float delay) {
  // The chute's id carries the spawner's name, so two spawners in one scene each find their own.
  // Its position is relative to the spawner, which puts the copies at y = 10, well clear of the 2
  // by 2 trigger.
  return {{"name", name},
          {"layer", 10},
          {"position", {x, 0.0f}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2, 2}}},
            {{"type", "RoomActivator"}},
            {{"type", "SpawnTimer"},
             {"timeBetweenSpawn", 1.0},
             {"numberOfSpawns", count},
             {"delay", delay},
             {"spawnObj", "templates/Level/SpawnCrate.json"},
             {"spawnPos", name + "Chute"},
             {"despawnParticles", "templates/Level/SpawnPoof.json"}}}},
          {"children", {{{"name", "Chute"}, {"id", name + "Chute"}, {"position", {0, 10}}}}}};
}

struct SpawnerScene {
  level_test::LevelScene level{{-30.0f, 0.0f}};
  SpawnTimer* spawner = nullptr;

  explicit SpawnerScene(int count = -1, float delay = 0.0f) {
    engine::GameObject* object = prop_test::BuildOne(Spawner("Spawner", 0.0f, count, delay));
    spawner = object ? object->GetComponent<SpawnTimer>() : nullptr;
  }
  int Copies() const { return static_cast<int>(spawner->spawnedObjects.size()); }
  // Puts a copy into a spawner's trigger; the contact pass sees it in the next step.
  void MoveInto(engine::GameObject& copy, float x) {
    copy.transform().SetPosition({x, 0.0f, 0.0f});
    level.Frames(2);
  }
};

struct LimitCase {
  std::string name;
  int numberOfSpawns;
  int copiesAfterFiveSeconds;
  bool stillRunning;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class SpawnTimerLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SpawnTimerLimitTest, MakesItsCopiesOneIntervalApartUpToItsLimit) {
  const LimitCase& c = GetParam();
  SpawnerScene s(c.numberOfSpawns, 0.5f);
  ASSERT_NE(s.spawner, nullptr);
  // The clock reads 0.44 s after this, just short of the 0.5 s delay, and 0.54 s at the check
  // after that.
  s.level.Seconds(0.44f);
  EXPECT_EQ(s.Copies(), 0) << "nothing during the delay";
  s.level.Seconds(0.1f);
  EXPECT_EQ(s.Copies(), 1) << "the first copy right after the delay";
  s.level.Seconds(4.5f);
  // At 5.04 s an unlimited spawner has made copies at about 0.5, 1.5, 2.5, 3.5 and 4.5 s, five in
  // all.
  EXPECT_EQ(s.Copies(), c.copiesAfterFiveSeconds);
  // Reaching the limit switches the spawner off. A limit of 0 takes effect only after the first
  // copy has been made.
  EXPECT_EQ(s.spawner->enabled(), c.stillRunning);
  for (const auto& copy : s.spawner->spawnedObjects) {
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->transform().position().y, 10.0f, 1e-3f) << "at the chute";
    EXPECT_EQ(copy->transform().parent(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SpawnTimerLimitTest,
                         ::testing::Values(LimitCase{"a limit of three makes exactly three", 3, 3, false},
                                           LimitCase{"a limit of none still makes one", 0, 1, false},
                                           LimitCase{"no limit keeps going", -1, 5, true}),
                         testsupport::NameOfCase{});

TEST(SpawnTimerTest, ACopyReachingItsOwnTriggerGoesWithAPuffWhereItWasAndOthersAreLeftAlone) {
  SpawnerScene s;
  engine::GameObject* otherObject = prop_test::BuildOne(Spawner("Other", 20.0f, 1, 0.0f));
  ASSERT_NE(otherObject, nullptr);
  auto* other = otherObject->GetComponent<SpawnTimer>();
  // Without a delay, copies come at about 0 and 1 s, so there are two. The other spawner stops
  // after its single one.
  s.level.Seconds(1.1f);
  ASSERT_EQ(s.Copies(), 2);
  ASSERT_EQ(other->spawnedObjects.size(), 1u);
  engine::Ref<engine::GameObject> mine = s.spawner->spawnedObjects.front();
  engine::Ref<engine::GameObject> theirs = other->spawnedObjects.front();

  s.MoveInto(*theirs, 0.5f);
  EXPECT_TRUE(theirs->activeSelf()) << "another spawner's copy is not this one's to remove";
  EXPECT_EQ(other->spawnedObjects.size(), 1u);

  s.MoveInto(*mine, -0.5f);
  ASSERT_TRUE(mine);
  EXPECT_FALSE(mine->activeSelf()) << "out of sight at once";
  // The third copy isn't due until 2 s, so the drop from 2 to 1 is the removal alone.
  EXPECT_EQ(s.Copies(), 1);
  engine::ParticleSystem* puff = s.spawner->despawnSystem.get();
  ASSERT_NE(puff, nullptr);
  EXPECT_TRUE(puff->isPlaying());
  EXPECT_NEAR(puff->transform().position().x, -0.5f, 0.05f) << "where the copy was, not at the spawner";
  s.level.Seconds(0.16f);
  EXPECT_FALSE(mine) << "destroyed a moment later";
  EXPECT_TRUE(theirs);
}

TEST(SpawnTimerTest, LeavingTheRoomStopsItAndRemovesEveryCopyButKeepsTheCount) {
  SpawnerScene s(3);
  s.level.Seconds(1.1f);
  ASSERT_EQ(s.Copies(), 2);
  std::vector<engine::Ref<engine::GameObject>> copies = s.spawner->spawnedObjects;
  auto* rooms = s.spawner->GetComponent<RoomActivator>();
  rooms->RoomExited.Invoke();
  EXPECT_FALSE(s.spawner->enabled());
  EXPECT_EQ(s.Copies(), 0);
  for (const auto& copy : copies) EXPECT_FALSE(copy->activeSelf());
  s.level.Seconds(0.2f);
  for (const auto& copy : copies) EXPECT_FALSE(copy);

  rooms->RoomEntered.Invoke();
  EXPECT_TRUE(s.spawner->enabled());
  // Long enough for three more copies if the count had started again.
  s.level.Seconds(3.0f);
  EXPECT_EQ(s.Copies(), 1) << "two of its three were made before the room was left";
  EXPECT_FALSE(s.spawner->enabled());
}

TEST(SpawnTimerTest, CopiesDestroyedElsewhereAndASpawnerDestroyedFirstLeaveNothingBehind) {
  SpawnerScene s;
  s.level.Seconds(1.1f);
  ASSERT_EQ(s.Copies(), 2);
  engine::World::Destroy(s.spawner->spawnedObjects.front().get());
  s.level.Frames(1);
  s.level.Seconds(1.0f);
  EXPECT_EQ(s.Copies(), 2) << "the gone copy is dropped, a new one added";

  engine::Ref<engine::GameObject> dying = s.spawner->spawnedObjects.back();
  s.MoveInto(*dying, 0.0f);
  ASSERT_TRUE(dying);
  EXPECT_FALSE(dying->activeSelf());
  // The copy is hidden and waiting for its destroy at this point. If the spawner alone carried
  // that wait, its end would leave an invisible crate in the scene.
  engine::World::Destroy(&s.spawner->gameObject());
  s.level.Frames(1);
  EXPECT_FALSE(dying) << "its pending destroy does not die with the spawner";
  // Runs past the moment the delayed destroy was due, when neither the copy nor the spawner
  // exists.
  s.level.Seconds(0.2f);
}

TEST(SpawnTimerTest, ASceneEndingWhileCopiesWaitForTheirDestroyTakesThemAlong) {
  std::vector<engine::Ref<engine::GameObject>> copies;
  {
    SpawnerScene s;
    s.level.Seconds(1.1f);
    copies = s.spawner->spawnedObjects;
    s.spawner->GetComponent<RoomActivator>()->RoomExited.Invoke();
  }
  // The inner block ended the scene with the destroys still pending, no step having run since the
  // room was left. The references outlive the scene and must read null.
  for (const auto& copy : copies) EXPECT_FALSE(copy);
}

}  // namespace
