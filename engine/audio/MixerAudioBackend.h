#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The sound device of the window runner, over SDL2_mixer's chunk channels (two music voices
// can then cross-fade, which its single music stream could not). Ogg sounds are decoded on a
// worker thread: the short ones as soon as the bank loads, a long one when the runtime asks for
// it; a voice asked for before its sound is ready starts at the first update after.
class MixerAudioBackend final : public IAudioBackend {
 public:
  static constexpr int k_Channels = 32;
  // Sounds up to this long (effects and stings) are decoded when the bank loads; decoded, a
  // second is 176 kB, so ambiences and music wait until an event asks for them.
  static constexpr double k_EagerSeconds = 10.0;

  // Opens the device; none (logged) when there is no audio device.
  static std::unique_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void LoadSounds(const std::vector<SoundData>& sounds) override;
  VoiceId Play(int sound, bool loop, float volume, bool paused) override;
  VoiceId PlayFrom(int sound, bool loop, float volume, bool paused, double startAt, VoiceId alignWith) override;
  double Position(VoiceId voice) const override;
  void Prepare(int sound) override;
  void Update() override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;

  // Waits until every sound asked for so far is decoded (or found damaged).
  void FinishPreparing();

 private:
  enum class Decode : std::uint8_t { NotAsked, Queued, Ready, Failed };
  // Where a looped voice is in its sound; the channel's effect plays from here, so a voice can
  // begin anywhere in its loop and report where it is. Read and written under cursorLock_, on
  // the device's mixing thread and on ours.
  struct LoopCursor {
    MixerAudioBackend* owner = nullptr;
    Mix_Chunk* chunk = nullptr;
    std::uint32_t at = 0;  // bytes into the chunk
    bool started = false;  // mixed at least once
    // Until its first mix: the voice to take the place from, on that channel.
    const LoopCursor* leader = nullptr;
    int leaderChannel = -1;
  };
  struct PendingVoice {
    VoiceId voice = 0;
    int sound = -1;
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    double startAt = 0.0;
    VoiceId alignWith = 0;
  };

  MixerAudioBackend() = default;
  // The channel still playing this voice, or -1 once the channel went to another voice.
  int channelOf(VoiceId voice) const;
  PendingVoice* pendingOf(VoiceId voice);
  VoiceId begin(const PendingVoice& v);
  void queue(int sound, bool first);
  void reportFailures();
  void startWorker();
  void stopWorker();
  void work();
  void freeChunks();
  static Mix_Chunk* decode(const std::string& bytes, std::string* why);
  static void playFromCursor(int channel, void* stream, int length, void* cursor);

  // Guarded by mutex_ while the worker runs: chunks_, encoded_, state_, queue_, failures_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::thread worker_;
  bool quit_ = false;
  bool busy_ = false;
  std::deque<int> queue_;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<std::string> encoded_;  // encoded sounds not yet decoded, by sound
  std::vector<Decode> state_;
  std::vector<std::pair<int, std::string>> failures_;  // logged on the main thread

  std::vector<std::string> names_;
  std::vector<double> lengths_;
  std::vector<PendingVoice> pending_;
  std::array<LoopCursor, k_Channels> cursors_{};
  std::vector<VoiceId> channelVoice_ = std::vector<VoiceId>(k_Channels, 0);
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId next_ = 1;
  int frequency_ = 44100;
  int frameBytes_ = 4;
  mutable int cursorLock_ = 0;  // an SDL spin lock
};

}  // namespace engine
