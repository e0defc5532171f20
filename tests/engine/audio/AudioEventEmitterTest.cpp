/*
 * Follows one emitter component through its object's life on a backend that needs no audio device.
 * The first frame starts an instance at the object's position, a later Play revives that same
 * instance after a hard stop, and destroying the object fades it out and then lets it go. The bank
 * is inline JSON with a tone, so no sound file is read. A second test covers an emitter whose path
 * was left empty.
 */
#include "engine/audio/AudioEventEmitter.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace {

TEST(AudioEventEmitter, PlaysItsEventOnTheObjectAndFadesItWhenTheObjectGoes) {
  engine::Engine e;
  auto& audio = engine::AudioSystem::Install(e, engine::AudioBank::Parse(R"({
    "sounds": {"tune": {"tone": {"duration": 1}}},
    "events": {"event:/Tune": {"sound": "tune", "loop": true, "fadeOut": 0.5}}
  })", ".", "emitter bank"), std::make_unique<engine::NullAudioBackend>());
  auto* object = engine::World::CreateGameObject("Cinematic");
  object->transform().SetPosition({2, 3, 0});
  auto* emitter = object->AddComponent<engine::AudioEventEmitter>();
  emitter->eventPath = "event:/Tune";
  emitter->playOnStart = true;
  // playOnStart takes effect within this first frame, so the path and the flag have to be set
  // before it.
  e.Frame(1.0 / 60);
  EXPECT_TRUE(emitter->IsPlaying());
  auto instance = emitter->Instance();
  EXPECT_EQ(instance.GetPosition(), engine::Vector3(2, 3, 0));

  instance.Stop(engine::StopMode::Immediate);  // as a scene start's stop-all would
  EXPECT_FALSE(emitter->IsPlaying());
  emitter->Play();
  EXPECT_TRUE(emitter->Instance() == instance);  // the same instance again
  EXPECT_EQ(instance.GetPlaybackState(), engine::PlaybackState::Playing);

  engine::World::Destroy(object);
  e.Frame(1.0 / 60);
  EXPECT_EQ(instance.GetPlaybackState(), engine::PlaybackState::Stopping);
  // 40 frames are 0.67 s, past the 0.5 s fadeOut, so the fade has ended and the instance is gone:
  // its handle is dead and the count is back to 0.
  for (int i = 0; i < 40; ++i) e.Frame(1.0 / 60);
  EXPECT_FALSE(instance.IsValid());
  EXPECT_EQ(audio.InstanceCount(), 0u);
}

TEST(AudioEventEmitter, AnEmptyPathIsSilent) {
  engine::Engine e;
  engine::AudioSystem::Install(e, engine::AudioBank::Parse("{}", ".", "empty"), std::make_unique<engine::NullAudioBackend>());
  auto* emitter = engine::World::CreateGameObject("Effect")->AddComponent<engine::AudioEventEmitter>();
  emitter->Play();
  EXPECT_FALSE(emitter->Instance().IsValid());
  EXPECT_FALSE(emitter->IsPlaying());
}

}  // namespace
