/*
 * Plays one authored event through a single EventInstance that is made on the first Play and
 * reused after that. Start only plays when playOnStart is set; OnDestroy stops the sound and gives
 * up the handle.
 */
#include "engine/audio/AudioEventEmitter.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

void AudioEventEmitter::Fields(FieldIO& io) {
  io.Field("eventPath", eventPath);
  io.Field("playOnStart", playOnStart);
}

void AudioEventEmitter::Start() {
  if (playOnStart) Play();
}

void AudioEventEmitter::Play() {
  if (eventPath.empty()) return;  // an emitter with no event is silent by design
  // A new instance is made only when there is no valid one or eventPath has changed since. It is
  // attached before it starts, so it follows the object from the outset.
  if (!instance_.IsValid() || instance_.Path() != eventPath) {
    instance_.Release();
    instance_ = Audio::CreateInstance(eventPath);
    instance_.AttachTo(gameObject());
  }
  instance_.Start();
}

void AudioEventEmitter::Stop() { instance_.Stop(StopMode::AllowFadeOut); }

bool AudioEventEmitter::IsPlaying() const { return instance_.GetPlaybackState() != PlaybackState::Stopped; }

void AudioEventEmitter::OnDestroy() {
  instance_.Stop(StopMode::AllowFadeOut);
  instance_.Release();
}

}  // namespace engine

using engine::AudioEventEmitter;
ENGINE_REGISTER_COMPONENT(AudioEventEmitter);
