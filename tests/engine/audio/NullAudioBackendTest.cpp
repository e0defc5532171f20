#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace {

using engine::AudioCall;
using engine::NullAudioBackend;

// Every headless run (replays, soaks, the game's own suites) plays through this backend for as
// long as it runs, so its record of calls must stop growing.
TEST(NullAudioBackend, KeepsOnlyItsLatestCallsThroughHoursOfSound) {
  NullAudioBackend backend;
  engine::SoundData sound;
  sound.name = "a sound whose name is too long to be stored inline";
  backend.LoadSounds({sound});
  NullAudioBackend::VoiceId voice = 0;
  // About three hours of a sound a second, each faded once and stopped.
  for (int i = 0; i < 10000 + static_cast<int>(3 * NullAudioBackend::k_KeptCalls); ++i) {
    voice = backend.Play(0, false, 1.0f, false);
    backend.SetVolume(voice, 0.5f);
    backend.Stop(voice);
    ASSERT_LE(backend.Calls().size(), 2 * NullAudioBackend::k_KeptCalls);
  }
  ASSERT_GE(backend.Calls().size(), NullAudioBackend::k_KeptCalls);
  // What is kept is the latest, in order, and still reads as it did.
  const AudioCall& last = backend.Calls().back();
  EXPECT_EQ(last.kind, AudioCall::Kind::Stop);
  EXPECT_EQ(last.voice, voice);
  EXPECT_EQ(last.sound, sound.name);
  const AudioCall& before = backend.Calls()[backend.Calls().size() - 2];
  EXPECT_EQ(before.kind, AudioCall::Kind::SetVolume);
  EXPECT_FLOAT_EQ(before.volume, 0.5f);
  EXPECT_TRUE(backend.PlayingSounds().empty());
}

TEST(NullAudioBackend, AHeadlessRuntimeStaysBoundedThroughManyOneShots) {
  engine::Engine e;
  auto& audio = engine::AudioSystem::Install(
      e, engine::AudioBank::Parse(R"({
        "sounds": {"tick": {"tone": {"duration": 0.02}}},
        "events": {"event:/Tick": {"sound": "tick"}}
      })", ".", "tick bank"),
      std::make_unique<NullAudioBackend>());
  for (int frame = 0; frame < static_cast<int>(3 * NullAudioBackend::k_KeptCalls); ++frame) {
    engine::Audio::PlayOneShot("event:/Tick", {});
    e.Frame(1.0 / 50);
  }
  EXPECT_LE(audio.nullBackend()->Calls().size(), 2 * NullAudioBackend::k_KeptCalls);
  EXPECT_EQ(audio.nullBackend()->Calls().back().sound, "tick");
  EXPECT_LE(audio.InstanceCount(), 1u);  // at most the last tick still sounds
}

}  // namespace
