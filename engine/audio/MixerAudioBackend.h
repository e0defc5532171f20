#pragma once

#include <array>
#include <atomic>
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
struct OggVorbis_File;

namespace engine {

// The sound device of the window runner, over SDL2_mixer's chunk channels (two music voices
// can then cross-fade, which its single music stream could not). Ogg sounds are decoded on a
// worker thread: the short ones whole as soon as the bank loads; a long one (music, ambience) is
// read when the runtime asks for it and each of its voices streams it, decoded a moment ahead of
// the mix, so a minute of music costs its file rather than 10 MB of samples. A voice asked for
// before its sound is ready starts at the first update after.
class MixerAudioBackend final : public IAudioBackend {
 public:
  static constexpr int k_Channels = 32;
  // Sounds up to this long (effects and stings) are decoded whole when the bank loads; longer
  // ones are streamed (or, on a device whose rate differs from the file's, decoded whole when an
  // event asks for them).
  static constexpr double k_EagerSeconds = SoundData::k_StreamedAboveSeconds;
  // How far a stream is decoded ahead of the mix, in device frames (about 0.75 s).
  static constexpr std::int64_t k_StreamAheadFrames = 32768;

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
  // One voice of a streamed sound. The worker decodes into the ring and the mixing thread takes
  // from it; the two counts are the only state they share.
  struct StreamVoice {
    StreamVoice() = default;
    ~StreamVoice();
    StreamVoice(const StreamVoice&) = delete;
    StreamVoice& operator=(const StreamVoice&) = delete;

    int sound = -1;
    std::shared_ptr<const std::string> bytes;
    int fileChannels = 1;
    std::int64_t frames = 0;      // the sound's length
    bool loop = false;
    std::int64_t firstFrame = 0;  // the sound's frame that the ring's first frame holds
    // The worker's alone.
    OggVorbis_File* decoder = nullptr;
    std::size_t readAt = 0;       // the decoder's place in bytes
    std::vector<std::int16_t> ring = std::vector<std::int16_t>(static_cast<std::size_t>(k_StreamAheadFrames) * 2);
    std::atomic<std::int64_t> written{0};  // frames put in the ring
    std::atomic<std::int64_t> taken{0};    // frames the mix took (or skipped)
    std::atomic<bool> ended{false};        // nothing more will be written
  };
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
    StreamVoice* stream = nullptr;  // a streamed voice plays from here instead of chunk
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
  static void playFromStream(int channel, void* stream, int length, void* cursor);
  // The decoder reads a voice's stream from the sound's bytes in memory.
  static std::size_t streamRead(void* out, std::size_t size, std::size_t count, void* source);
  static int streamSeek(void* source, std::int64_t offset, int whence);
  static long streamTell(void* source);
  // The sound's frame that a looped voice plays next (under cursorLock_).
  std::int64_t cursorFrame(const LoopCursor& cursor) const;
  bool streams(const SoundData& sound) const;
  // The channel's stream, if it had one, is no longer decoded (the channel no longer plays it).
  void dropStream(int channel);
  void fillStreams();
  // False when the stream's sound cannot be decoded (reported once).
  bool fill(StreamVoice& voice);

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
  // Streamed sounds: where each is read from, and its bytes once read (shared by its voices).
  std::vector<bool> streamed_;
  std::vector<std::string> files_;
  std::vector<std::shared_ptr<const std::string>> streamBytes_;
  std::vector<int> soundChannels_;
  std::vector<std::int64_t> soundFrames_;
  std::vector<std::shared_ptr<StreamVoice>> liveStreams_;  // the worker keeps these decoded ahead

  std::vector<std::string> names_;
  std::vector<double> lengths_;
  std::vector<PendingVoice> pending_;
  std::array<LoopCursor, k_Channels> cursors_{};
  std::vector<VoiceId> channelVoice_ = std::vector<VoiceId>(k_Channels, 0);
  std::array<std::shared_ptr<StreamVoice>, k_Channels> channelStreams_{};
  // A streamed voice's channel plays this silence, looped, and its effect writes the stream.
  std::vector<std::uint8_t> silence_ = std::vector<std::uint8_t>(4096, 0);
  Mix_Chunk* silentChunk_ = nullptr;
  bool deviceStreams_ = false;  // 16-bit stereo: the form a stream is decoded to
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId next_ = 1;
  int frequency_ = 44100;
  int frameBytes_ = 4;
  mutable int cursorLock_ = 0;  // an SDL spin lock
};

}  // namespace engine
