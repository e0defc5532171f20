/*
 * Gives audio tests a running engine that makes no sound: a small bank of tones is parsed into an
 * AudioSystem on a null backend, and an AudioManager is created on top of it. Tests act through
 * the manager, move time on with Frames and read what reached the backend from calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/LevelAudio.h"
#include "tests/support/ScopedGlobals.h"

// An engine with a small headless bank and the audio manager, for the audio flow tests.
inline constexpr const char* k_AudioFlowBank = R"({
  "parameters": {"MusicLoop": {"min": 0, "max": 10, "default": 0, "seekSpeed": 1}},
  "buses": ["bus:/SFX", "bus:/Music", "bus:/Ambient"],
  "vcas": {"vca:/Master": ["bus:/"], "vca:/Music": ["bus:/Music"], "vca:/SFX": ["bus:/SFX"]},
  "sounds": {"a": {"tone": {"from": 220, "duration": 1}}, "b": {"tone": {"from": 330, "duration": 1}},
             "wind": {"tone": {"wave": "noise", "duration": 1}}, "step": {"tone": {"duration": 1}}},
  "events": {
    "event:/Music/A": {"bus": "bus:/Music", "sound": "a", "loop": true, "fadeOut": 1},
    "event:/Music/B": {"bus": "bus:/Music", "sound": "b", "loop": true, "fadeOut": 1},
    "event:/Ambience/Wind": {"bus": "bus:/Ambient", "sound": "wind", "loop": true, "fadeOut": 1},
    "event:/Sfx/Step": {"bus": "bus:/SFX", "sound": "step", "loop": true, "fadeOut": 1}
  },
  "snapshots": {"snapshot:/GamePaused": {"fadeIn": 0.1, "fadeOut": 0.1, "buses": {"bus:/Music": 0.5}}}
})";

class AudioManagerFixture : public ::testing::Test {
 protected:
  AudioManagerFixture()
      : audio(engine::AudioSystem::Install(e, engine::AudioBank::Parse(k_AudioFlowBank, ".", "test bank"),
                                           std::make_unique<engine::NullAudioBackend>())),
        calls(*audio.nullBackend()) {
    auto* object = engine::World::CreateGameObject("AudioManager");
    manager = object->AddComponent<AudioManager>();
  }

  // A frame is 1/60 s, so Frames(70) is about 1.17 s and outlasts the bank's one-second event
  // fades, while Frames(10), about 0.17 s, outlasts the snapshot's 0.1 s fades.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }

  // What the level audio installs, put back as it was once the engine has gone.
  testsupport::ScopedOverride<LevelAudio::Hooks> levelAudioHooks_{LevelAudio::Hooks::Installed()};
  // Must stay ahead of the two references, which are bound in the constructor from the system
  // installed into this engine.
  engine::Engine e;
  engine::AudioSystem& audio;
  engine::NullAudioBackend& calls;
  AudioManager* manager = nullptr;
};
