/*
 * Stands in for a sound device by writing down what it is asked to do, and plays nothing. Each
 * play, volume, pause or stop request becomes an AudioCall in a bounded log, while a second table
 * holds the current state of every voice not yet stopped. Count reads the log, so it sees only
 * calls still kept; PlayingSounds and VoiceOf read the table.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::keep(const AudioCall& call) {
  // Dropping the older half at once keeps the cost of a call flat and the list's storage fixed.
  if (calls_.size() >= 2 * k_KeptCalls) calls_.erase(calls_.begin(), calls_.end() - static_cast<std::ptrdiff_t>(k_KeptCalls));
  calls_.push_back(call);
}

// Voices already playing and the log survive a reload; only the name and prepared lists start
// afresh.
void NullAudioBackend::LoadSounds(const std::vector<SoundData>& sounds) {
  soundNames_.clear();
  prepared_.clear();
  wasPrepared_.assign(sounds.size(), false);
  for (const auto& s : sounds) {
    soundNames_.push_back(s.name);
    AudioCall call;
    call.kind = AudioCall::Kind::Load;
    call.sound = s.name;
    keep(call);
  }
}

IAudioBackend::VoiceId NullAudioBackend::Play(int sound, bool loop, float volume, bool paused) {
  return PlayFrom(sound, loop, volume, paused, 0.0, 0);
}

void NullAudioBackend::Prepare(int sound) {
  // This one check covers wasPrepared_ too, since LoadSounds gives both lists the same length.
  if (sound < 0 || static_cast<std::size_t>(sound) >= soundNames_.size()) return;
  const auto index = static_cast<std::size_t>(sound);
  if (wasPrepared_[index]) return;
  wasPrepared_[index] = true;
  prepared_.push_back(soundNames_[index]);
}

IAudioBackend::VoiceId NullAudioBackend::PlayFrom(int sound, bool loop, float volume, bool paused, double startAt,
                                                  VoiceId alignWith) {
  AudioCall call;
  call.startAt = startAt;
  call.alignWith = alignWith;
  call.kind = AudioCall::Kind::Play;
  call.voice = next_++;
  // An index outside the loaded list still gets a voice and a log entry, under the name "?".
  call.sound = sound >= 0 && static_cast<std::size_t>(sound) < soundNames_.size() ? soundNames_[static_cast<std::size_t>(sound)] : "?";
  call.loop = loop;
  call.volume = volume;
  call.paused = paused;
  live_[call.voice] = call;
  keep(call);
  return call.voice;
}

void NullAudioBackend::record(AudioCall::Kind kind, VoiceId voice, float volume, bool paused) {
  auto it = live_.find(voice);
  // A copy, so the entry logged keeps the sound's name even when Stop erases the voice below. An
  // unknown voice is logged with default fields.
  AudioCall call = it != live_.end() ? it->second : AudioCall{};
  call.kind = kind;
  call.voice = voice;
  if (kind == AudioCall::Kind::SetVolume) call.volume = volume;
  if (kind == AudioCall::Kind::SetPaused) call.paused = paused;
  keep(call);
  if (it == live_.end()) return;
  if (kind == AudioCall::Kind::Stop) {
    live_.erase(it);
  } else {
    // The kind is not copied back, so VoiceOf returns a Play call carrying the latest volume and
    // pause state.
    it->second.volume = call.volume;
    it->second.paused = call.paused;
  }
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) { record(AudioCall::Kind::SetVolume, voice, volume); }
void NullAudioBackend::SetPaused(VoiceId voice, bool paused) { record(AudioCall::Kind::SetPaused, voice, 0.0f, paused); }
void NullAudioBackend::Stop(VoiceId voice) { record(AudioCall::Kind::Stop, voice); }

int NullAudioBackend::Count(AudioCall::Kind kind, std::string_view sound) const {
  int n = 0;
  for (const auto& c : calls_) {
    // An empty name counts calls for every sound.
    if (c.kind == kind && (sound.empty() || c.sound == sound)) ++n;
  }
  return n;
}

std::vector<std::string> NullAudioBackend::PlayingSounds() const {
  std::vector<std::string> names;
  // Paused voices are listed too, and a sound held by two voices appears twice.
  for (const auto& [voice, call] : live_) names.push_back(call.sound);
  return names;
}

bool NullAudioBackend::VoiceOf(std::string_view sound, AudioCall& out) const {
  for (const auto& [voice, call] : live_) {
    if (call.sound == sound) {
      out = call;
      return true;
    }
  }
  return false;
}

}  // namespace engine
