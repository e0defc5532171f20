#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
int mixVolume(float volume) {
  return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// The cursors' spin lock, held for a few instructions at a time on either thread.
class CursorLock {
 public:
  explicit CursorLock(int& lock) : lock_(lock) { SDL_AtomicLock(&lock_); }
  ~CursorLock() { SDL_AtomicUnlock(&lock_); }
  CursorLock(const CursorLock&) = delete;
  CursorLock& operator=(const CursorLock&) = delete;

 private:
  SDL_SpinLock& lock_;
};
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
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 1 && frequency > 0 && channels > 0) {
    backend->frequency_ = frequency;
    backend->frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  }
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  stopWorker();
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
  stopWorker();
  Mix_HaltChannel(-1);
  freeChunks();
  pending_.clear();
  failures_.clear();
  queue_.clear();
  {
    CursorLock lock(cursorLock_);
    cursors_.fill(LoopCursor{});
  }
  encoded_.assign(sounds.size(), std::string());
  names_.assign(sounds.size(), std::string());
  lengths_.assign(sounds.size(), 0.0);
  state_.assign(sounds.size(), Decode::NotAsked);
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const SoundData& s = sounds[i];
    names_[i] = s.name;
    lengths_[i] = s.Length();
    if (!s.encoded.empty()) {
      encoded_[i] = s.encoded;
      chunks_.push_back(nullptr);
      continue;
    }
    // Fed as WAV so the mixer converts rate and channels to the device's.
    std::string why;
    chunks_.push_back(decode(WavFile::Encode(s), &why));
    state_[i] = chunks_.back() ? Decode::Ready : Decode::Failed;
    if (!chunks_.back()) Log::Error("Sound " + s.name + " could not be given to the mixer: " + why);
  }
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (state_[i] == Decode::NotAsked && lengths_[i] <= k_EagerSeconds) queue(static_cast<int>(i), false);
  }
  startWorker();
}

Mix_Chunk* MixerAudioBackend::decode(const std::string& bytes, std::string* why) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk && why) *why = Mix_GetError();
  return chunk;
}

// ---- decoding off the frame ----

void MixerAudioBackend::queue(int sound, bool first) {
  const auto index = static_cast<std::size_t>(sound);
  if (state_[index] == Decode::Queued) {
    if (!first) return;
    // Asked for now: to the front of the line.
    queue_.erase(std::remove(queue_.begin(), queue_.end(), sound), queue_.end());
  } else if (state_[index] != Decode::NotAsked) {
    return;
  }
  state_[index] = Decode::Queued;
  if (first) queue_.push_front(sound);
  else queue_.push_back(sound);
  wake_.notify_one();
}

void MixerAudioBackend::startWorker() {
  quit_ = false;
  worker_ = std::thread([this] {
    work();
    // SDL keeps its error text per thread and frees it only for threads it made itself.
    SDL_TLSCleanup();
  });
}

void MixerAudioBackend::stopWorker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void MixerAudioBackend::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    if (quit_) return;
    const int sound = queue_.front();
    queue_.pop_front();
    const auto index = static_cast<std::size_t>(sound);
    const std::string bytes = std::move(encoded_[index]);
    encoded_[index].clear();
    busy_ = true;
    lock.unlock();
    std::string why;
    Mix_Chunk* chunk = decode(bytes, &why);
    lock.lock();
    busy_ = false;
    chunks_[index] = chunk;
    state_[index] = chunk ? Decode::Ready : Decode::Failed;
    if (!chunk) failures_.emplace_back(sound, why);
    if (queue_.empty()) idle_.notify_all();
  }
}

void MixerAudioBackend::FinishPreparing() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return quit_ || !worker_.joinable() || (queue_.empty() && !busy_); });
  }
  reportFailures();
}

void MixerAudioBackend::reportFailures() {
  std::vector<std::pair<int, std::string>> failed;
  {
    std::lock_guard lock(mutex_);
    failed.swap(failures_);
  }
  for (const auto& [sound, why] : failed) {
    Log::Error("Sound " + names_[static_cast<std::size_t>(sound)] + " could not be given to the mixer: " + why);
  }
}

void MixerAudioBackend::Prepare(int sound) {
  if (sound < 0 || static_cast<std::size_t>(sound) >= chunks_.size()) return;
  std::lock_guard lock(mutex_);
  queue(sound, false);
}

void MixerAudioBackend::Update() {
  reportFailures();
  if (pending_.empty()) return;
  std::vector<PendingVoice> waiting;
  std::vector<PendingVoice> now;
  {
    std::lock_guard lock(mutex_);
    for (const PendingVoice& v : pending_) {
      const Decode d = state_[static_cast<std::size_t>(v.sound)];
      if (d == Decode::Ready) now.push_back(v);
      else if (d != Decode::Failed) waiting.push_back(v);
    }
  }
  pending_ = std::move(waiting);
  for (const PendingVoice& v : now) begin(v);
}

// ---- voices ----

int MixerAudioBackend::channelOf(VoiceId voice) const {
  const auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end() || channelVoice_[static_cast<std::size_t>(it->second)] != voice) return -1;
  return it->second;
}

MixerAudioBackend::PendingVoice* MixerAudioBackend::pendingOf(VoiceId voice) {
  for (PendingVoice& v : pending_) {
    if (v.voice == voice) return &v;
  }
  return nullptr;
}

IAudioBackend::VoiceId MixerAudioBackend::Play(int sound, bool loop, float volume, bool paused) {
  return PlayFrom(sound, loop, volume, paused, 0.0, 0);
}

IAudioBackend::VoiceId MixerAudioBackend::PlayFrom(int sound, bool loop, float volume, bool paused, double startAt,
                                                   VoiceId alignWith) {
  if (sound < 0 || static_cast<std::size_t>(sound) >= chunks_.size()) return 0;
  reportFailures();
  Decode state;
  {
    std::lock_guard lock(mutex_);
    queue(sound, true);
    state = state_[static_cast<std::size_t>(sound)];
  }
  if (state == Decode::Failed) return 0;  // reported once; a damaged file is not tried at every play
  PendingVoice v{next_++, sound, loop, volume, paused, startAt, alignWith};
  if (state == Decode::Ready) return begin(v);
  pending_.push_back(v);
  return v.voice;
}

void MixerAudioBackend::playFromCursor(int channel, void* stream, int length, void* cursor) {
  auto& c = *static_cast<LoopCursor*>(cursor);
  CursorLock lock(c.owner->cursorLock_);
  if (!c.chunk || c.chunk->alen == 0 || length <= 0) return;
  const auto total = static_cast<std::uint32_t>(length);
  if (!c.started) {
    c.started = true;
    // In step with the leader: channels mix in order, so a leader on a lower channel has
    // already played this pass's bytes and its place is taken from before them.
    if (const LoopCursor* leader = c.leader; leader && leader->chunk && leader->chunk->alen > 0) {
      const std::uint32_t span = leader->chunk->alen;
      std::uint32_t at = leader->at;
      if (leader->started && c.leaderChannel < channel) at = (at + span - total % span) % span;
      const auto frame = static_cast<std::uint32_t>(c.owner->frameBytes_);
      at -= at % frame;
      c.at = at % (c.chunk->alen - c.chunk->alen % frame);
    }
    c.leader = nullptr;
  }
  auto* out = static_cast<Uint8*>(stream);
  for (std::uint32_t done = 0; done < total;) {
    const std::uint32_t n = std::min(total - done, c.chunk->alen - c.at);
    std::memcpy(out + done, c.chunk->abuf + c.at, n);
    done += n;
    c.at += n;
    if (c.at >= c.chunk->alen) c.at = 0;
  }
}

IAudioBackend::VoiceId MixerAudioBackend::begin(const PendingVoice& v) {
  Mix_Chunk* chunk = nullptr;
  {
    std::lock_guard lock(mutex_);
    chunk = chunks_[static_cast<std::size_t>(v.sound)];
  }
  if (!chunk) return 0;
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= k_Channels) return 0;  // every channel busy: this sound is dropped
  const auto c = static_cast<std::size_t>(channel);
  Mix_UnregisterAllEffects(channel);
  {
    CursorLock lock(cursorLock_);
    cursors_[c] = LoopCursor{};
    if (v.loop && chunk->alen >= static_cast<Uint32>(frameBytes_)) {
      const auto frame = static_cast<std::uint32_t>(frameBytes_);
      const std::uint32_t frames = chunk->alen / frame;
      std::uint32_t at = 0;
      if (v.startAt > 0.0 && std::isfinite(v.startAt)) {
        at = static_cast<std::uint32_t>(static_cast<std::uint64_t>(v.startAt * frequency_) % frames);
      }
      LoopCursor& cursor = cursors_[c];
      cursor = LoopCursor{this, chunk, at * frame, false, nullptr, -1};
      if (const int leader = channelOf(v.alignWith); leader >= 0 && cursors_[static_cast<std::size_t>(leader)].chunk) {
        cursor.leader = &cursors_[static_cast<std::size_t>(leader)];
        cursor.leaderChannel = leader;
        // Until the first mix, its place is the leader's now.
        cursor.at = cursor.leader->at / frame % frames * frame;
      }
    }
  }
  if (cursors_[c].chunk) Mix_RegisterEffect(channel, &MixerAudioBackend::playFromCursor, nullptr, &cursors_[c]);
  if (Mix_PlayChannel(channel, chunk, v.loop ? -1 : 0) != channel) {
    Mix_UnregisterAllEffects(channel);
    CursorLock lock(cursorLock_);
    cursors_[c] = LoopCursor{};
    return 0;
  }
  Mix_Volume(channel, mixVolume(v.volume));
  if (v.paused) Mix_Pause(channel);
  // A channel that finished by itself went back to the mixer; forget its old voice.
  if (const VoiceId old = channelVoice_[c]; old != 0) voiceChannel_.erase(old);
  voiceChannel_[v.voice] = channel;
  channelVoice_[c] = v.voice;
  return v.voice;
}

double MixerAudioBackend::Position(VoiceId voice) const {
  const int c = channelOf(voice);
  if (c < 0) return -1.0;
  CursorLock lock(cursorLock_);
  const LoopCursor& cursor = cursors_[static_cast<std::size_t>(c)];
  if (!cursor.chunk) return -1.0;
  return static_cast<double>(cursor.at / static_cast<std::uint32_t>(frameBytes_)) / frequency_;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (PendingVoice* v = pendingOf(voice)) v->volume = volume;
  if (const int c = channelOf(voice); c >= 0) Mix_Volume(c, mixVolume(volume));
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (PendingVoice* v = pendingOf(voice)) v->paused = paused;
  if (const int c = channelOf(voice); c >= 0) {
    if (paused) Mix_Pause(c);
    else Mix_Resume(c);
  }
}

void MixerAudioBackend::Stop(VoiceId voice) {
  std::erase_if(pending_, [voice](const PendingVoice& v) { return v.voice == voice; });
  if (const int c = channelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    Mix_UnregisterAllEffects(c);
    CursorLock lock(cursorLock_);
    for (LoopCursor& other : cursors_) {
      if (other.leader == &cursors_[static_cast<std::size_t>(c)]) other.leader = nullptr;
    }
    cursors_[static_cast<std::size_t>(c)] = LoopCursor{};
    channelVoice_[static_cast<std::size_t>(c)] = 0;
  }
  voiceChannel_.erase(voice);
}

}  // namespace engine
