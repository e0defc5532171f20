/*
 * Plays bank sounds on SDL_mixer channels, either as chunks decoded whole or, for long Vorbis
 * sounds, as streams decoded while they play. PlayFrom starts a voice through begin when its sound
 * is ready, or parks it in pending_ for Update to start later. Three threads meet here: the frame
 * thread starts and stops voices, a worker decodes queued sounds and fills the streams' rings, and
 * the mixer's audio thread copies samples out in the two effect callbacks. mutex_ guards what the
 * frame thread shares with the worker, and cursorLock_ guards the channel cursors shared with the
 * audio thread.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"

namespace engine {
namespace {
// 1.0 maps to MIX_MAX_VOLUME, 128, so 0.5 becomes 64; rounding and clamping keep the result in the
// mixer's range.
int mixVolume(float volume) {
  return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// A streamed voice that must start in step with another, but whose decoding is this many frames
// short of the place, starts where its decoding is (a few milliseconds off) rather than waiting.
constexpr std::int64_t k_AlignSlack = 2048;

// The cursors' spin lock, held for a few instructions at a time on either thread.
class CursorLock {
 public:
  // SDL's spin lock is not recursive, so code that holds it must not take it a second time;
  // cursorFrame leaves the locking to its caller.
  explicit CursorLock(int& lock) : lock_(lock) { SDL_AtomicLock(&lock_); }
  ~CursorLock() { SDL_AtomicUnlock(&lock_); }
  CursorLock(const CursorLock&) = delete;
  CursorLock& operator=(const CursorLock&) = delete;

 private:
  SDL_SpinLock& lock_;
};
}  // namespace

// ov_clear releases what the decoder holds but not the OggVorbis_File itself, hence the delete.
// fill resets decoder to null when opening fails, so ov_clear does not see one that was not
// opened.
MixerAudioBackend::StreamVoice::~StreamVoice() {
  if (decoder) {
    ov_clear(decoder);
    delete decoder;
  }
}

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
  // The device may have opened with another format than the one asked for, so the real one is read
  // back. Streams are copied as 16-bit stereo without conversion, which is why they need exactly
  // that; its frame is 2 * 16 / 8 = 4 bytes.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 1 && frequency > 0 && channels > 0) {
    backend->frequency_ = frequency;
    backend->frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    backend->deviceStreams_ = channels == 2 && format == AUDIO_S16SYS;
  }
  // A streamed voice plays this silence on its channel and an effect writes the real samples over
  // it. The chunk points into silence_ without copying, so silence_ must outlive it.
  backend->silentChunk_ =
      Mix_QuickLoad_RAW(backend->silence_.data(), static_cast<Uint32>(backend->silence_.size()));
  if (!backend->silentChunk_) backend->deviceStreams_ = false;
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Order matters: the worker and then the channels stop first, because both use the streams,
  // cursors and chunks released after them.
  stopWorker();
  Mix_HaltChannel(-1);
  {
    CursorLock lock(cursorLock_);
    cursors_.fill(LoopCursor{});
  }
  channelStreams_.fill(nullptr);
  liveStreams_.clear();
  freeChunks();
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Channels must be halted beforehand, since a playing one still reads its chunk. Sounds not
// decoded whole have a null entry.
void MixerAudioBackend::freeChunks() {
  for (Mix_Chunk* c : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  chunks_.clear();
}

void MixerAudioBackend::LoadSounds(const std::vector<SoundData>& sounds) {
  // With the worker joined, the tables can be replaced and the queue filled without mutex_.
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
  channelStreams_.fill(nullptr);
  liveStreams_.clear();
  encoded_.assign(sounds.size(), std::string());
  names_.assign(sounds.size(), std::string());
  lengths_.assign(sounds.size(), 0.0);
  state_.assign(sounds.size(), Decode::NotAsked);
  streamed_.assign(sounds.size(), false);
  files_.assign(sounds.size(), std::string());
  streamBytes_.assign(sounds.size(), nullptr);
  soundChannels_.assign(sounds.size(), 1);
  soundFrames_.assign(sounds.size(), 0);
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const SoundData& s = sounds[i];
    names_[i] = s.name;
    lengths_[i] = s.Length();
    soundChannels_[i] = s.channels;
    soundFrames_[i] = s.encodedFrames;
    if (s.IsEncoded()) {
      encoded_[i] = s.encoded;
      files_[i] = s.file;
      streamed_[i] = streams(s);
      // The null entry keeps chunks_ in step with the sound indices; the worker fills it in later,
      // except for streamed sounds.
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

// The callback copies stream frames as they are, so the file's rate must equal the device's, and
// the frame count is needed for wrapping positions.
bool MixerAudioBackend::streams(const SoundData& sound) const {
  return deviceStreams_ && sound.IsEncoded() && sound.Length() > k_EagerSeconds && sound.sampleRate == frequency_ &&
         sound.encodedFrames > 0 && (sound.channels == 1 || sound.channels == 2);
}

Mix_Chunk* MixerAudioBackend::decode(const std::string& bytes, std::string* why) {
  // The final 1 hands the SDL_RWops over to be closed. The chunk has its own samples, so bytes may
  // go afterwards.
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
    // Set under the mutex, so the worker cannot check the flag, miss the change and then sleep
    // through the notification.
    quit_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

// Each round takes at most one sound from the queue and then tops up the live streams, so a long
// queue does not hold them up for longer than one decode. mutex_ is released for the slow parts.
void MixerAudioBackend::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto asked = [this] { return quit_ || !queue_.empty(); };
    // While anything streams, the worker looks in often enough to stay ahead of the mix.
    if (liveStreams_.empty()) wake_.wait(lock, [&] { return asked() || !liveStreams_.empty(); });
    else wake_.wait_for(lock, std::chrono::milliseconds(10), asked);
    if (quit_) return;
    if (!queue_.empty()) {
      const int sound = queue_.front();
      queue_.pop_front();
      const auto index = static_cast<std::size_t>(sound);
      std::string bytes = std::move(encoded_[index]);
      encoded_[index].clear();
      const std::string file = files_[index];
      const bool streamed = streamed_[index];
      // The queue can be empty while this sound is still being worked on; FinishPreparing needs
      // the flag to wait for it.
      busy_ = true;
      lock.unlock();
      std::string why;
      if (bytes.empty() && !file.empty()) {
        auto read = Files::Read(file);
        if (read.status == Files::ReadResult::Status::Ok) bytes = std::move(read.text);
        else why = "cannot read " + file;
      }
      Mix_Chunk* chunk = nullptr;
      std::shared_ptr<const std::string> shared;
      if (streamed && !bytes.empty()) shared = std::make_shared<const std::string>(std::move(bytes));
      else if (!bytes.empty()) chunk = decode(bytes, &why);
      lock.lock();
      busy_ = false;
      chunks_[index] = chunk;
      streamBytes_[index] = shared;
      const bool ready = chunk || shared;
      state_[index] = ready ? Decode::Ready : Decode::Failed;
      if (!ready) failures_.emplace_back(sound, why);
      if (queue_.empty()) idle_.notify_all();
    }
    if (liveStreams_.empty()) continue;
    // The copied pointers keep each voice alive while unlocked, even if dropStream takes it off
    // the list.
    const std::vector<std::shared_ptr<StreamVoice>> live = liveStreams_;
    lock.unlock();
    std::vector<int> damaged;
    for (const auto& voice : live) {
      if (!fill(*voice)) damaged.push_back(voice->sound);
    }
    lock.lock();
    for (const int sound : damaged) {
      // Reported once; later plays of the sound are refused, as for a sound decoded whole.
      if (state_[static_cast<std::size_t>(sound)] == Decode::Failed) continue;
      state_[static_cast<std::size_t>(sound)] = Decode::Failed;
      failures_.emplace_back(sound, "the Vorbis stream cannot be decoded");
    }
  }
}

// ---- streams ----

std::size_t MixerAudioBackend::streamRead(void* out, std::size_t size, std::size_t count, void* source) {
  // Works like fread: it counts whole items, so 100 bytes left against a request for 4096 single
  // bytes returns 100, and the end gives 0.
  auto& voice = *static_cast<StreamVoice*>(source);
  const std::string& bytes = *voice.bytes;
  if (size == 0 || voice.readAt >= bytes.size()) return 0;
  const std::size_t n = std::min(size * count, bytes.size() - voice.readAt) / size;
  std::memcpy(out, bytes.data() + voice.readAt, n * size);
  voice.readAt += n * size;
  return n;
}

int MixerAudioBackend::streamSeek(void* source, std::int64_t offset, int whence) {
  auto& voice = *static_cast<StreamVoice*>(source);
  const auto size = static_cast<std::int64_t>(voice.bytes->size());
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<std::int64_t>(voice.readAt);
  else if (whence == SEEK_END) base = size;
  else if (whence != SEEK_SET) return -1;
  const std::int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  voice.readAt = static_cast<std::size_t>(to);
  return 0;
}

long MixerAudioBackend::streamTell(void* source) {
  return static_cast<long>(static_cast<StreamVoice*>(source)->readAt);
}

// Called by the worker alone, which makes it the ring's one writer. It returns false when the
// stream cannot be decoded and marks it ended, so later calls return true and the failure is
// reported once.
bool MixerAudioBackend::fill(StreamVoice& voice) {
  if (voice.ended.load()) return true;
  // Opened here rather than in begin, so parsing the headers does not hold up the frame.
  if (!voice.decoder) {
    const ov_callbacks callbacks{&MixerAudioBackend::streamRead,
                                 [](void* source, ogg_int64_t offset, int whence) {
                                   return streamSeek(source, static_cast<std::int64_t>(offset), whence);
                                 },
                                 nullptr, &MixerAudioBackend::streamTell};
    voice.decoder = new OggVorbis_File;
    if (ov_open_callbacks(&voice, voice.decoder, nullptr, 0, callbacks) != 0) {
      delete voice.decoder;
      voice.decoder = nullptr;
      voice.ended = true;
      return false;
    }
    const vorbis_info* info = ov_info(voice.decoder, -1);
    if (!info || info->channels != voice.fileChannels ||
        (voice.firstFrame > 0 && ov_pcm_seek(voice.decoder, voice.firstFrame) != 0)) {
      voice.ended = true;
      return false;
    }
  }
  constexpr std::int64_t k_Piece = 1024;
  std::int16_t pcm[k_Piece * 2];
  bool wrapped = false;  // a loop that reads nothing after going back to its start is empty
  for (;;) {
    const std::int64_t written = voice.written.load(std::memory_order_relaxed);
    // Both counters only grow, and their difference is what the ring holds: 5000 written and 3000
    // taken leave 2000 unheard frames. The acquire makes sure the callback is done with the slots
    // about to be reused.
    const std::int64_t free = k_StreamAheadFrames - (written - voice.taken.load(std::memory_order_acquire));
    if (free < k_Piece) return true;
    int section = 0;
    const long n = ov_read(voice.decoder, reinterpret_cast<char*>(pcm),
                           static_cast<int>(k_Piece * 2 * voice.fileChannels), SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2,
                           1, &section);
    if (n == OV_HOLE) continue;
    if (n < 0) {
      voice.ended = true;
      return false;
    }
    if (n == 0) {
      if (!voice.loop || wrapped) {
        voice.ended = true;
        return true;
      }
      // The loop goes on from the stream's very first sample.
      if (ov_pcm_seek(voice.decoder, 0) != 0) {
        voice.ended = true;
        return false;
      }
      wrapped = true;
      continue;
    }
    wrapped = false;
    // n is in bytes: 4096 of stereo are 4096 / 4 = 1024 frames, as are 2048 of mono.
    const std::int64_t frames = n / (2 * voice.fileChannels);
    for (std::int64_t i = 0; i < frames; ++i) {
      const auto at = static_cast<std::size_t>((written + i) % k_StreamAheadFrames) * 2;
      const std::int16_t left = pcm[i * voice.fileChannels];
      voice.ring[at] = left;
      voice.ring[at + 1] = voice.fileChannels == 2 ? pcm[i * 2 + 1] : left;
    }
    // Published after the samples are in place; the release pairs with the callback's acquire.
    voice.written.store(written + frames, std::memory_order_release);
  }
}

// The caller holds cursorLock_. A loop begun at frame 900 of 1000 that has played 300 is at 1200 %
// 1000 = 200. For a whole chunk, byte 400 with 4-byte frames is frame 100.
std::int64_t MixerAudioBackend::cursorFrame(const LoopCursor& cursor) const {
  if (const StreamVoice* v = cursor.stream) {
    const std::int64_t at = v->firstFrame + v->taken.load(std::memory_order_relaxed);
    if (v->frames <= 0) return 0;
    return v->loop ? at % v->frames : std::min(at, v->frames);
  }
  return cursor.at / static_cast<std::uint32_t>(frameBytes_);
}

// Runs on the mixer's audio thread as the ring's one reader, writing over the silent chunk's
// samples. It does not wait for the worker: what is not decoded yet is heard as silence.
void MixerAudioBackend::playFromStream(int channel, void* stream, int length, void* cursor) {
  auto& c = *static_cast<LoopCursor*>(cursor);
  CursorLock lock(c.owner->cursorLock_);
  StreamVoice* v = c.stream;
  if (!v || length <= 0) return;
  auto* out = static_cast<std::int16_t*>(stream);
  const std::int64_t wanted = length / 4;
  std::int64_t taken = v->taken.load(std::memory_order_relaxed);
  std::int64_t available = v->written.load(std::memory_order_acquire) - taken;
  if (!c.started) {
    std::int64_t skip = 0;
    if (const LoopCursor* leader = c.leader; leader && v->frames > 0) {
      // In step with the leader, as playFromCursor does: a leader on a lower channel has
      // already played this pass.
      std::int64_t at = c.owner->cursorFrame(*leader);
      // A leader at 5000 that has just played 1024 frames began this pass at 3976, where this
      // voice must begin too.
      if (leader->started && c.leaderChannel < channel) at -= wanted;
      // The second modulo turns a negative remainder positive: -24 in a loop of 1000 becomes 976.
      at = (at % v->frames + v->frames) % v->frames;
      // Decoded frames that lie before the leader's place are dropped: from first frame 3000 to
      // 3976 skips 976.
      skip = ((at - v->firstFrame) % v->frames + v->frames) % v->frames;
      // If the leader is 10 frames behind the first decoded one, the wrapped skip is nearly a
      // whole loop; starting at once costs 10 frames of alignment instead.
      if (skip > available && v->frames - skip <= k_AlignSlack) skip = 0;
    }
    if (available <= 0 || skip > available) {
      // Not decoded that far yet: silence, and the start waits for the next pass.
      std::memset(stream, 0, static_cast<std::size_t>(length));
      return;
    }
    taken += skip;
    available -= skip;
    c.started = true;
    // From here on the voice keeps its own count and no longer needs the leader, whose channel may
    // be reused.
    c.leader = nullptr;
  }
  const std::int64_t n = std::min(available, wanted);
  for (std::int64_t i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>((taken + i) % k_StreamAheadFrames) * 2;
    out[i * 2] = v->ring[at];
    out[i * 2 + 1] = v->ring[at + 1];
  }
  // When decoding lags, the gap is silent and taken moves by n alone, so playback resumes with no
  // samples lost.
  if (n < wanted) std::memset(out + n * 2, 0, static_cast<std::size_t>(length) - static_cast<std::size_t>(n) * 4);
  v->taken.store(taken + n, std::memory_order_release);
}

void MixerAudioBackend::FinishPreparing() {
  {
    std::unique_lock lock(mutex_);
    // Without a worker nobody would empty the queue, so the wait ends at once.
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
    // A voice whose sound failed goes into neither list and so is dropped. begin locks mutex_
    // itself, so it is called after this block has ended.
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
  // The id is given out before the voice sounds, so volume, pause and stop reach it while it
  // waits.
  PendingVoice v{next_++, sound, loop, volume, paused, startAt, alignWith};
  if (state == Decode::Ready) return begin(v);
  pending_.push_back(v);
  return v.voice;
}

// Replaces the channel's buffer on the audio thread, so a loop can begin midway and its place is
// known to Position.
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
      // Unsigned, so span is added first: at 100 of 1000, with 400 bytes played, gives 700.
      if (leader->started && c.leaderChannel < channel) at = (at + span - total % span) % span;
      const auto frame = static_cast<std::uint32_t>(c.owner->frameBytes_);
      // Cut to a whole frame, or left and right samples could change places.
      at -= at % frame;
      c.at = at % (c.chunk->alen - c.chunk->alen % frame);
    }
    c.leader = nullptr;
  }
  auto* out = static_cast<Uint8*>(stream);
  for (std::uint32_t done = 0; done < total;) {
    // Stops at the chunk's end and goes round: 400 bytes from 900 of 1000 are 100, then 300 from
    // the start.
    const std::uint32_t n = std::min(total - done, c.chunk->alen - c.at);
    std::memcpy(out + done, c.chunk->abuf + c.at, n);
    done += n;
    c.at += n;
    if (c.at >= c.chunk->alen) c.at = 0;
  }
}

// Sets up a free channel's cursor, then its effect, then starts it; 0 means the voice did not
// start. The caller must not hold mutex_, which is locked inside.
IAudioBackend::VoiceId MixerAudioBackend::begin(const PendingVoice& v) {
  const auto index = static_cast<std::size_t>(v.sound);
  Mix_Chunk* chunk = nullptr;
  std::shared_ptr<const std::string> bytes;
  {
    std::lock_guard lock(mutex_);
    chunk = chunks_[index];
    if (streamed_[index]) bytes = streamBytes_[index];
  }
  std::shared_ptr<StreamVoice> streamed;
  if (bytes && silentChunk_ && soundFrames_[index] > 0) {
    streamed = std::make_shared<StreamVoice>();
    streamed->sound = v.sound;
    streamed->bytes = std::move(bytes);
    streamed->fileChannels = soundChannels_[index];
    streamed->frames = soundFrames_[index];
    streamed->loop = v.loop;
    if (v.loop && v.startAt > 0.0 && std::isfinite(v.startAt)) {
      streamed->firstFrame = static_cast<std::int64_t>(v.startAt * frequency_) % streamed->frames;
    }
    chunk = silentChunk_;
  }
  if (!chunk) return 0;
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= k_Channels) return 0;  // every channel busy: this sound is dropped
  const auto c = static_cast<std::size_t>(channel);
  Mix_UnregisterAllEffects(channel);
  {
    CursorLock lock(cursorLock_);
    cursors_[c] = LoopCursor{};
    if (streamed) {
      LoopCursor& cursor = cursors_[c];
      cursor.owner = this;
      cursor.stream = streamed.get();
      const int leader = v.loop ? channelOf(v.alignWith) : -1;
      if (leader >= 0 && (cursors_[static_cast<std::size_t>(leader)].chunk || cursors_[static_cast<std::size_t>(leader)].stream)) {
        cursor.leader = &cursors_[static_cast<std::size_t>(leader)];
        cursor.leaderChannel = leader;
        // Until the first mix, its place is the leader's now; decoding starts from there.
        streamed->firstFrame = cursorFrame(*cursor.leader) % streamed->frames;
      }
    } else if (v.loop && chunk->alen >= static_cast<Uint32>(frameBytes_)) {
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
  // Registered before playing, so the first pass already goes through it, and outside cursorLock_:
  // SDL_mixer takes the audio lock here, and the callback holds that lock while it waits for
  // cursorLock_.
  if (streamed) Mix_RegisterEffect(channel, &MixerAudioBackend::playFromStream, nullptr, &cursors_[c]);
  else if (cursors_[c].chunk) Mix_RegisterEffect(channel, &MixerAudioBackend::playFromCursor, nullptr, &cursors_[c]);
  // A streamed voice's channel repeats its silence until the runtime stops it.
  if (Mix_PlayChannel(channel, chunk, v.loop || streamed ? -1 : 0) != channel) {
    Mix_UnregisterAllEffects(channel);
    CursorLock lock(cursorLock_);
    cursors_[c] = LoopCursor{};
    return 0;
  }
  dropStream(channel);
  if (streamed) {
    // Owns the voice, as the cursor has a bare pointer to it.
    channelStreams_[c] = streamed;
    {
      std::lock_guard lock(mutex_);
      liveStreams_.push_back(std::move(streamed));
    }
    // The worker may be asleep without a timeout when nothing was streaming.
    wake_.notify_one();
  }
  Mix_Volume(channel, mixVolume(v.volume));
  if (v.paused) Mix_Pause(channel);
  // A channel that finished by itself went back to the mixer; forget its old voice.
  if (const VoiceId old = channelVoice_[c]; old != 0) voiceChannel_.erase(old);
  voiceChannel_[v.voice] = channel;
  channelVoice_[c] = v.voice;
  return v.voice;
}

// A chunk played once has no cursor and reports -1, as do waiting and stopped voices.
double MixerAudioBackend::Position(VoiceId voice) const {
  const int c = channelOf(voice);
  if (c < 0) return -1.0;
  CursorLock lock(cursorLock_);
  const LoopCursor& cursor = cursors_[static_cast<std::size_t>(c)];
  if (!cursor.chunk && !cursor.stream) return -1.0;
  return static_cast<double>(cursorFrame(cursor)) / frequency_;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  // A waiting voice has no channel yet; begin applies the stored volume.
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

void MixerAudioBackend::dropStream(int channel) {
  auto& held = channelStreams_[static_cast<std::size_t>(channel)];
  if (!held) return;
  {
    std::lock_guard lock(mutex_);
    std::erase(liveStreams_, held);
  }
  held.reset();
}

void MixerAudioBackend::Stop(VoiceId voice) {
  std::erase_if(pending_, [voice](const PendingVoice& v) { return v.voice == voice; });
  if (const int c = channelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    Mix_UnregisterAllEffects(c);
    CursorLock lock(cursorLock_);
    for (LoopCursor& other : cursors_) {
      // A follower that has not started would otherwise read a cleared or reused cursor; without a
      // leader it starts at the place begin worked out.
      if (other.leader == &cursors_[static_cast<std::size_t>(c)]) other.leader = nullptr;
    }
    cursors_[static_cast<std::size_t>(c)] = LoopCursor{};
    channelVoice_[static_cast<std::size_t>(c)] = 0;
    dropStream(c);
  }
  voiceChannel_.erase(voice);
}

}  // namespace engine
