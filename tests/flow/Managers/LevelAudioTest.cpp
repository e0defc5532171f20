/*
 * Runs LevelAudio against the AudioManager of the base fixture, with hooks standing between the
 * component and the game. The hooks read a plain integer for the checkpoint and subscribe to two
 * local events, so a test moves the checkpoint, kills the hero or pauses by hand. MakeLevel builds
 * the level object and runs a frame so that the component starts. The tests then read the
 * manager's current tracks, its buses and the recorded calls.
 */
#include "flow/Managers/LevelAudio.h"

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/flow/Managers/AudioManagerFixture.h"

namespace {

using engine::AudioCall;
using engine::PlaybackState;
using engine::StopMode;

class LevelAudioTest : public AudioManagerFixture {
 protected:
  // The hooks must be installed before MakeLevel runs the component's first frame. They capture
  // this fixture, so a later change to checkpoint is seen by the next level.
  LevelAudioTest() {
    auto& hooks = LevelAudio::Hooks::Installed();
    hooks.checkpointIndex = [this] { return checkpoint; };
    hooks.subscribeHeroDeath = [this](std::function<void()> fn) { return engine::Subscription(heroDeath, std::move(fn)); };
    hooks.subscribeTogglePause = [this](std::function<void(bool)> fn) {
      return engine::Subscription(togglePause, std::move(fn));
    };
  }
  // The level goes before the events it listens to.
  ~LevelAudioTest() override {
    // A test may have destroyed the level already, and then the Ref is false. The extra frame
    // completes the destruction while both events, which are members, still exist.
    if (level) engine::World::Destroy(level.get());
    Frames(1);
  }
  LevelAudio* MakeLevel(bool restartOnDeath) {
    level = engine::World::CreateGameObject("Level");
    auto* levelAudio = level->AddComponent<LevelAudio>();
    levelAudio->music = "event:/Music/A";
    levelAudio->ambient = "event:/Ambience/Wind";
    levelAudio->restartMusicOnDeath = restartOnDeath;
    Frames(1);  // start
    return levelAudio;
  }
  void Pause(bool paused) {
    manager->PauseGameplaySounds(paused);
    togglePause.Invoke(paused);
  }

  int checkpoint = 0;
  engine::Event<> heroDeath;
  engine::Event<bool> togglePause;
  engine::Ref<engine::GameObject> level;
};

TEST_F(LevelAudioTest, ANormalLevelPlaysOnThroughDeathsAndPausesOnlyTheEffects) {
  MakeLevel(false);
  EXPECT_EQ(manager->currentMusic, "event:/Music/A");
  EXPECT_EQ(manager->currentAmbient, "event:/Ambience/Wind");
  // Without restartMusicOnDeath the level never subscribes to the death event, so the Invoke below
  // reaches nobody.
  EXPECT_TRUE(heroDeath.empty());
  heroDeath.Invoke();
  Pause(true);
  EXPECT_EQ(manager->musicInstance.GetPlaybackState(), PlaybackState::Playing);
  EXPECT_FALSE(manager->musicBus.GetPaused());
  EXPECT_TRUE(manager->sfxBus.GetPaused());
  // A reload of the level asks for the same music: it plays on.
  engine::World::Destroy(level.get());
  Frames(1);
  MakeLevel(false);
  // The one play covers both levels, since the second request finds its music already current.
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play, "a"), 1);
}

TEST_F(LevelAudioTest, ARestartOnDeathLevelStartsMusicOnlyAwayFromTheFirstCheckpoint) {
  MakeLevel(true);
  EXPECT_FALSE(manager->currentMusic.has_value());
  EXPECT_EQ(manager->currentAmbient, "event:/Ambience/Wind");
  engine::World::Destroy(level.get());
  Frames(1);
  checkpoint = 2;
  MakeLevel(true);
  EXPECT_EQ(manager->currentMusic, "event:/Music/A");
}

TEST_F(LevelAudioTest, ARestartOnDeathLevelFadesMusicAtDeathAndPausesItWithTheGameUntilLeft) {
  checkpoint = 1;
  auto* levelAudio = MakeLevel(true);
  manager->SetMusicLoop(3);
  auto music = manager->musicInstance;
  heroDeath.Invoke();
  EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Stopping);
  EXPECT_EQ(manager->currentMusic, "");
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 0.0f);

  levelAudio->PlayMusic();  // what scene data does at the first checkpoint
  Pause(true);
  EXPECT_TRUE(manager->musicBus.GetPaused());
  Pause(false);
  EXPECT_FALSE(manager->musicBus.GetPaused());
  // The level is left while paused, so its removal has to release the music bus, which outlives
  // it.
  Pause(true);
  engine::World::Destroy(level.get());
  Frames(1);
  EXPECT_FALSE(manager->musicBus.GetPaused());  // resumed when the scene went
  EXPECT_TRUE(heroDeath.empty());
  EXPECT_TRUE(togglePause.empty());
}

TEST_F(LevelAudioTest, WithoutHooksTheLevelStillPlays) {
  LevelAudio::Hooks::Installed() = {};
  MakeLevel(false);
  EXPECT_EQ(manager->currentMusic, "event:/Music/A");
}

}  // namespace
