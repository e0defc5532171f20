/*
 * Exercises the audio manager against the headless bank: its single instance, the volume hooks,
 * and the rules for starting, keeping, pausing and stopping music and ambience. Playback states
 * come from the event instances, while the backend's record of calls shows which sounds were
 * really started or are still sounding. A stop with a fade leaves an instance in Stopping until
 * enough frames have run, so several tests depend on how many frames they advance.
 */
#include "flow/Managers/AudioManager.h"

#include <gtest/gtest.h>

#include "foundation/Model/GameDataExtensionMethods.h"
#include "tests/flow/Managers/AudioManagerFixture.h"

namespace {

using engine::AudioCall;
using engine::PlaybackState;
using engine::StopMode;

using AudioManagerTest = AudioManagerFixture;

TEST_F(AudioManagerTest, CreationMakesOnePersistentInstanceAndFillsTheVolumeHooks) {
  EXPECT_EQ(AudioManager::instance.get(), manager);
  EXPECT_TRUE(manager->gameObject().persistent());
  EXPECT_TRUE(manager->masterBus.IsValid() && manager->musicBus.IsValid() && manager->sfxBus.IsValid() &&
              manager->ambientBus.IsValid());
  EXPECT_EQ(manager->pausedSnapshot.GetPlaybackState(), PlaybackState::Stopped);  // made, not started
  EXPECT_FALSE(manager->currentMusic.has_value());

  // A second manager asks for its own object to be destroyed and leaves the instance pointing at
  // the first.
  auto* second = engine::World::CreateGameObject("AudioManager (2)");
  second->AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::instance.get(), manager);
  EXPECT_TRUE(second->destroyRequested());

  SettingsData settings;
  settings.MasterVolume = 0.5f;
  settings.MusicVolume = 0.3f;
  settings.SFXVolume = 0.8f;
  // ApplyToApp is not handed the manager; the three volumes arrive through the hooks that the
  // manager filled when it was created.
  GameDataExtensionMethods::ApplyToApp(settings);
  EXPECT_FLOAT_EQ(manager->MasterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(engine::Audio::GetVCA("vca:/Music").GetVolume(), 0.3f);
  EXPECT_FLOAT_EQ(manager->SFXVolume(), 0.8f);
  manager->SetMusicVolume(1.7f);  // handed over unchanged
  EXPECT_FLOAT_EQ(manager->MusicVolume(), 1.7f);
  Frames(1);
  EXPECT_EQ(AudioManager::instance.get(), manager);
}

TEST_F(AudioManagerTest, PlayMusicKeepsTheSameMusicAndFadesOutTheOldForANewOne) {
  auto first = manager->PlayMusic("event:/Music/A");
  Frames(10);
  auto again = manager->PlayMusic("event:/Music/A");
  EXPECT_TRUE(again == first);
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play, "a"), 1);  // not restarted

  auto next = manager->PlayMusic("event:/Music/B");
  // The two overlap: A is still fading while B already plays, so a change of music leaves no gap.
  EXPECT_EQ(first.GetPlaybackState(), PlaybackState::Stopping);
  EXPECT_EQ(next.GetPlaybackState(), PlaybackState::Playing);
  EXPECT_EQ(manager->currentMusic, "event:/Music/B");
  // 70 frames are about 1.17 s, just past A's fade of one second.
  Frames(70);
  EXPECT_FALSE(first.IsValid());  // released, and gone once faded
  EXPECT_EQ(calls.PlayingSounds(), std::vector<std::string>{"b"});
}

TEST_F(AudioManagerTest, StopMusicActsOnlyOnTheCurrentMusicOrAnEmptyPath) {
  auto music = manager->PlayMusic("event:/Music/A");
  manager->SetMusicLoop(3);
  // B is not the current music, so even an immediate stop changes nothing, and the loop value of 3
  // is not reset either.
  manager->StopMusic("event:/Music/B", StopMode::Immediate);
  EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Playing);
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 3.0f);
  EXPECT_EQ(manager->currentMusic, "event:/Music/A");

  // An empty path stands for whatever is current. The stop also puts the loop parameter back to 0
  // and leaves currentMusic as an empty string, not the unset value it has before the first music.
  manager->StopMusic("", StopMode::AllowFadeOut);
  EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Stopping);
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 0.0f);
  EXPECT_EQ(manager->currentMusic, "");

  // No frame has run since A began its fade, so A is still sounding beside B at this point.
  manager->PlayMusic("event:/Music/B");
  manager->StopMusic("event:/Music/B", StopMode::Immediate);
  EXPECT_TRUE(calls.PlayingSounds().empty());  // the whole music bus, the earlier fade included
}

TEST_F(AudioManagerTest, AmbienceIsKeptLikeMusicButStopsAlwaysWithAFadeAndLeavesMusicLoopAlone) {
  auto wind = manager->PlayAmbient("event:/Ambience/Wind");
  EXPECT_TRUE(manager->PlayAmbient("event:/Ambience/Wind") == wind);
  manager->SetMusicLoop(2);
  manager->StopAmbient("event:/Other");
  EXPECT_EQ(wind.GetPlaybackState(), PlaybackState::Playing);
  manager->StopAmbient("");
  EXPECT_EQ(wind.GetPlaybackState(), PlaybackState::Stopping);
  EXPECT_EQ(manager->currentAmbient, "");
  // StopMusic would have put this back to 0; stopping the ambience must not touch it.
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 2.0f);
}

TEST_F(AudioManagerTest, PausingGameplaySoundsPausesEffectsWithTheSnapshotAndLeavesMusicPlaying) {
  auto music = manager->PlayMusic("event:/Music/A");
  // The step is started outside the manager, so the pause can reach it only through the SFX bus.
  auto step = engine::Audio::CreateInstance("event:/Sfx/Step");
  step.Start();
  manager->PauseGameplaySounds(true);
  // Ten frames, about 0.17 s, complete the snapshot's 0.1 s fade in, so the music has come down to
  // the full 0.5 when its volume is read.
  Frames(10);
  EXPECT_TRUE(manager->sfxBus.GetPaused());
  EXPECT_FALSE(manager->musicBus.GetPaused());
  EXPECT_EQ(manager->pausedSnapshot.GetPlaybackState(), PlaybackState::Playing);
  AudioCall c;
  ASSERT_TRUE(calls.VoiceOf("step", c));
  EXPECT_TRUE(c.paused);
  ASSERT_TRUE(calls.VoiceOf("a", c));
  EXPECT_FALSE(c.paused);
  EXPECT_NEAR(c.volume, 0.5f, 1e-4f);  // under the snapshot

  manager->PauseGameplaySounds(false);
  EXPECT_FALSE(manager->sfxBus.GetPaused());
  EXPECT_EQ(manager->pausedSnapshot.GetPlaybackState(), PlaybackState::Stopping);
  Frames(10);
  EXPECT_EQ(manager->pausedSnapshot.GetPlaybackState(), PlaybackState::Stopped);
}

TEST_F(AudioManagerTest, StopAllSoundsCutsPausedMusicAtOnceAndFadesTheRest) {
  auto music = manager->PlayMusic("event:/Music/A");
  auto wind = manager->PlayAmbient("event:/Ambience/Wind");
  auto step = engine::Audio::CreateInstance("event:/Sfx/Step");
  step.Start();
  manager->SetMusicLoop(4);
  manager->PauseGameplaySounds(true);
  // The music pause is what makes StopAllSounds cut the music at once. The step sits on a paused
  // bus too, yet it still goes to Stopping, as does the wind.
  manager->PauseMusic(true);

  manager->StopAllSounds();
  EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Stopped);
  EXPECT_EQ(wind.GetPlaybackState(), PlaybackState::Stopping);
  EXPECT_EQ(step.GetPlaybackState(), PlaybackState::Stopping);
  EXPECT_FLOAT_EQ(manager->GetMusicLoop(), 0.0f);
  EXPECT_EQ(manager->currentMusic, "");
  EXPECT_EQ(manager->currentAmbient, "");
  // Pause flags and the snapshot stay as they were.
  EXPECT_TRUE(manager->musicBus.GetPaused());
  EXPECT_TRUE(manager->sfxBus.GetPaused());
  EXPECT_EQ(manager->pausedSnapshot.GetPlaybackState(), PlaybackState::Playing);
  // The same music asked for again starts afresh.
  manager->PauseMusic(false);
  // The stop cleared currentMusic, so the path no longer counts as already playing: a new instance
  // is made and the play count of the sound goes from 1 to 2.
  auto restarted = manager->PlayMusic("event:/Music/A");
  EXPECT_FALSE(restarted == music);
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play, "a"), 2);
}

TEST_F(AudioManagerTest, TheSnapshotIsReleasedWhenTheManagerGoes) {
  // A copy of the handle outlives the manager's own member and can still be asked whether the
  // instance exists.
  auto snapshot = manager->pausedSnapshot;
  engine::World::Destroy(&manager->gameObject());
  Frames(2);
  EXPECT_FALSE(AudioManager::instance);
  EXPECT_FALSE(snapshot.IsValid());
}

}  // namespace
