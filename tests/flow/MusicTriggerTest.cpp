/*
 * Sends tagged and untagged objects into music triggers and reads the resulting section back from
 * the audio manager. That section is one float shared by all triggers of a test, so the
 * table-driven test sets its starting value before each contact. Contacts are made by calling the
 * trigger's methods directly, with a game object or, in the last test, with a collider.
 */
#include "flow/MusicTrigger.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "flow/MusicSyncedTrigger.h"
#include "tests/flow/Managers/AudioManagerFixture.h"

namespace {

using MusicTriggerTest = AudioManagerFixture;

// Without allowDecreasing the larger of the two values wins, so 3 with index 2 stays 3. With it
// the index wins, so the same pair gives 2.
struct TriggerCase {
  float current;
  int loopIndex;
  bool allowDecreasing;
  float expected;
};

TEST_F(MusicTriggerTest, AMusicTriggerMovesTheSectionForwardUnlessAllowedBack) {
  const TriggerCase cases[] = {
      {0, 1, false, 1}, {1, 1, false, 1}, {3, 2, false, 3}, {3, 2, true, 2}, {2, 2, true, 2}, {0, 5, true, 5},
  };
  auto* hero = engine::World::CreateGameObject("Hero");
  hero->tag = "Player";
  auto* other = engine::World::CreateGameObject("Crate");
  for (const auto& c : cases) {
    auto* trigger = engine::World::CreateGameObject("Trigger")->AddComponent<MusicTrigger>();
    trigger->loopIndex = c.loopIndex;
    trigger->allowDecreasingIndex = c.allowDecreasing;
    manager->SetMusicLoop(static_cast<int>(c.current));
    trigger->OnTriggerEnter(*other);  // not the hero: nothing
    EXPECT_FLOAT_EQ(manager->GetMusicLoop(), c.current);
    trigger->OnTriggerEnter(*hero);
    EXPECT_FLOAT_EQ(manager->GetMusicLoop(), c.expected) << c.current << " -> " << c.loopIndex;
  }
}

TEST_F(MusicTriggerTest, IncrementMusicLoopAddsOneToTheWholeValue) {
  auto* trigger = engine::World::CreateGameObject("Credits")->AddComponent<MusicTrigger>();
  trigger->IncrementMusicLoop();
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 1.0f);
  engine::Audio::SetParameterByName("MusicLoop", 2.0f);
  trigger->IncrementMusicLoop();
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 3.0f);
  // The fraction is dropped before one is added: 2.6 becomes 2, then 3. Rounding first would give
  // 4, and adding to the raw value 3.6. The parameter is set by name because a fraction is needed
  // here.
  engine::Audio::SetParameterByName("MusicLoop", 2.6f);
  trigger->IncrementMusicLoop();
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 3.0f);
}

TEST_F(MusicTriggerTest, ASyncedTriggerMovesMusicOnEveryHeroContactAndTheScrollOnlyOnTheFirst) {
  auto* hero = engine::World::CreateGameObject("Hero");
  hero->tag = "Player";
  auto* bot = engine::World::CreateGameObject("Bot");
  auto* trigger = engine::World::CreateGameObject("MusicTimedCheckpoint1")->AddComponent<MusicSyncedTrigger>();
  trigger->loopIndex = 2;
  trigger->allowDecreasingIndex = true;
  int restarts = 0;
  trigger->onSyncedTrigger = [&] { ++restarts; };
  trigger->OnTriggerEnter(*bot);
  EXPECT_EQ(restarts, 0);
  // A contact by something other than the hero must not use up the first contact, or the hero's
  // own would no longer run the callback.
  EXPECT_FALSE(trigger->wasTriggeredOnce);
  trigger->OnTriggerEnter(*hero);
  EXPECT_EQ(restarts, 1);
  // Moves the section away so that the second contact has something to change: it goes from 5 back
  // to 2, while the callback count stays at 1.
  manager->SetMusicLoop(5);
  trigger->OnTriggerEnter(*hero);
  EXPECT_EQ(restarts, 1);
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 2.0f);
}

TEST_F(MusicTriggerTest, TheContactCallbackReadsTheTagOfTheColliderThatEntered) {
  auto* hero = engine::World::CreateGameObject("Hero");
  hero->tag = "Player";
  auto* heroCollider = hero->AddComponent<engine::BoxCollider2D>();
  auto* crateCollider = engine::World::CreateGameObject("Crate")->AddComponent<engine::BoxCollider2D>();
  auto* trigger = engine::World::CreateGameObject("Trigger")->AddComponent<MusicTrigger>();
  trigger->loopIndex = 2;
  trigger->OnTriggerEnter2D(*crateCollider);
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 0.0f);
  trigger->OnTriggerEnter2D(*heroCollider);
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 2.0f);
}

}  // namespace
