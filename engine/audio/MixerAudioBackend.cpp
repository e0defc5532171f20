#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
int mixVolume(float volume) {
  return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device, sound is off: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("The audio device did not open, sound is off: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(k_Channels);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  freeChunks();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::freeChunks() {
  for (Mix_Chunk* c : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  chunks_.clear();
}

void MixerAudioBackend::LoadSounds(const std::vector<SoundData>& sounds) {
  Mix_HaltChannel(-1);
  freeChunks();
  encoded_.assign(sounds.size(), std::string());
  names_.assign(sounds.size(), std::string());
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const SoundData& s = sounds[i];
    names_[i] = s.name;
    if (!s.encoded.empty()) {
      // Decoded when first played: a minute of music is ten megabytes once in the device's form.
      encoded_[i] = s.encoded;
      chunks_.push_back(nullptr);
      continue;
    }
    // Fed as WAV so the mixer converts rate and channels to the device's.
    chunks_.push_back(decode(WavFile::Encode(s), s.name));
  }
}

Mix_Chunk* MixerAudioBackend::decode(const std::string& bytes, const std::string& name) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) Log::Error("Sound " + name + " could not be given to the mixer: " + Mix_GetError());
  return chunk;
}

int MixerAudioBackend::channelOf(VoiceId voice) const {
  const auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end() || channelVoice_[static_cast<std::size_t>(it->second)] != voice) return -1;
  return it->second;
}

IAudioBackend::VoiceId MixerAudioBackend::Play(int sound, bool loop, float volume, bool paused) {
  if (sound < 0 || static_cast<std::size_t>(sound) >= chunks_.size()) return 0;
  const auto index = static_cast<std::size_t>(sound);
  if (!chunks_[index] && !encoded_[index].empty()) {
    chunks_[index] = decode(encoded_[index], names_[index]);
    encoded_[index].clear();  // tried once: a file that will not decode is not tried at every play
  }
  if (!chunks_[index]) return 0;
  const int channel = Mix_PlayChannel(-1, chunks_[static_cast<std::size_t>(sound)], loop ? -1 : 0);
  if (channel < 0 || channel >= k_Channels) return 0;  // every channel busy: this sound is dropped
  Mix_Volume(channel, mixVolume(volume));
  if (paused) Mix_Pause(channel);
  const VoiceId voice = next_++;
  // A channel that finished by itself went back to the mixer; forget its old voice.
  if (const VoiceId old = channelVoice_[static_cast<std::size_t>(channel)]; old != 0) voiceChannel_.erase(old);
  voiceChannel_[voice] = channel;
  channelVoice_[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (const int c = channelOf(voice); c >= 0) Mix_Volume(c, mixVolume(volume));
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (const int c = channelOf(voice); c >= 0) {
    if (paused) Mix_Pause(c);
    else Mix_Resume(c);
  }
}

void MixerAudioBackend::Stop(VoiceId voice) {
  if (const int c = channelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    channelVoice_[static_cast<std::size_t>(c)] = 0;
  }
  voiceChannel_.erase(voice);
}

}  // namespace engine
