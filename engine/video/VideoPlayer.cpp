/*
 * Copies decoded frames into one SDL surface and offers that surface as a sprite whenever the
 * render system collects its draw commands. Play picks between a decoding worker and a bare clock,
 * and Update then moves time_ forward along the chosen path. A run closes through finish or fail,
 * which raise an event, or through Stop, which raises none. The surface is independent of the run:
 * collect goes on drawing the last picture until release frees it or show replaces it.
 */
#include "engine/video/VideoPlayer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoDecodeWorker.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VideoPlayer);

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() { release(); }

void VideoPlayer::Fields(FieldIO& io) {
  io.Field("url", url);
  io.Field("playOnAwake", playOnAwake);
  io.Field("skipOnDrop", skipOnDrop);
  io.Field("playbackSpeed", playbackSpeed);
  io.Field("targetCameraAlpha", targetCameraAlpha);
}

void VideoPlayer::Start() {
  if (playOnAwake && !playing_) Play();
}

void VideoPlayer::OnEnable() {
  RenderSystem* render = RenderSystem::Current();
  if (!render) return;
  drawing_ = Subscription(render->collecting(), std::function<void(std::vector<DrawCommand>&)>(
                                                    [this](std::vector<DrawCommand>& commands) { collect(commands); }));
}

void VideoPlayer::OnDisable() { drawing_.Reset(); }

void VideoPlayer::OnDestroy() {
  drawing_.Reset();
  release();
}

// Runs from OnDestroy and again from the destructor; the second pass finds no worker and no
// surface left.
void VideoPlayer::release() {
  // Joins the decoding thread before anything it writes to goes.
  worker_.reset();
  if (picture_) SDL_FreeSurface(picture_);
  picture_ = nullptr;
#if defined(__GLIBC__)
  // The decoder's frames were taken on its own thread, whose malloc arena keeps what they freed:
  // handed back now, the level after a cut-scene does not carry the video's memory.
  malloc_trim(0);
#endif
}

void VideoPlayer::Play() {
  if (playing_) return;
  Stop();
  time_ = 0.0;
  length_ = 0.0;
  framesShown_ = 0;
  started_ = false;
  playing_ = true;
  pendingError_.clear();
  if (url.empty()) {
    pendingError_ = "the video player has no file to play";
    return;
  }
  RenderSystem* render = RenderSystem::Current();
  // No output size means there is nothing to draw on, so the else path of this choice only probes
  // the file for its length. The worker path learns the length later, in updateDecoded.
  decoding_ = render && render->backend().OutputSize().has_value();
  if (decoding_) {
    worker_ = std::make_unique<VideoDecodeWorker>();
    worker_->Start(url);
    return;
  }
  std::string error;
  if (std::optional<VideoInfo> info = VideoDecoder::Probe(url, error)) {
    length_ = info->duration;
  } else {
    pendingError_ = error;
  }
}

void VideoPlayer::Stop() {
  playing_ = false;
  worker_.reset();
}

void VideoPlayer::Update() {
  if (!playing_) return;
  // Reported from the frame clock, as a decoding failure would be, never inside Play.
  if (!pendingError_.empty()) {
    // fail takes the message by reference, and a handler of errorReceived may call Play, which
    // clears pendingError_. Moving the text out first keeps the message intact for the remaining
    // handlers.
    fail(std::exchange(pendingError_, {}));
    return;
  }
  const float delta = Time::unscaledDeltaTime() * playbackSpeed;
  if (decoding_) {
    updateDecoded(delta);
    return;
  }
  // The frame that raises started does not advance the clock, so time_ is still 0 when the
  // handlers run, and a file of zero length finishes on the following update at the earliest.
  if (!started_) {
    started_ = true;
    started.Invoke();
    return;
  }
  time_ = std::min(time_ + static_cast<double>(delta), length_);
  if (time_ >= length_) finish();
}

void VideoPlayer::updateDecoded(float delta) {
  VideoFrameQueue& frames = worker_->frames();
  // The worker reads the file on its own thread, so the length is asked for again on each update
  // until it is known.
  if (length_ <= 0.0) {
    if (std::optional<VideoInfo> info = worker_->info()) length_ = info->duration;
  }
  if (!started_) {
    if (const VideoFrame* first = frames.Front()) {
      // The clock takes the first picture's own time, so the wait for the file to open and decode
      // is not counted as playing time.
      time_ = first->time;
      show(*first);
      frames.Pop();
      started_ = true;
      started.Invoke();
    } else if (worker_->status() == VideoDecodeWorker::Status::Failed) {
      fail(worker_->error());
    } else if (worker_->status() == VideoDecodeWorker::Status::Ended) {
      fail("the video holds no picture");
    }
    return;
  }
  time_ += static_cast<double>(delta);
  // Picks at most one picture per update. With time_ at 0.10 and frames at 0.04, 0.08 and 0.12,
  // the first is dropped because 0.08 is due too, 0.08 is shown, and 0.12 waits. With skipOnDrop
  // off, 0.04 is shown now and 0.08 on the next update. Pop comes after show because it gives the
  // slot back to the producer, which may then overwrite the pixels.
  const VideoFrame* due = nullptr;
  while (const VideoFrame* front = frames.Front()) {
    if (front->time > time_) break;
    const VideoFrame* next = skipOnDrop ? frames.Peek(1) : nullptr;
    if (next && next->time <= time_) {
      frames.Pop();  // late: a newer picture is due as well
      continue;
    }
    due = front;
    break;
  }
  if (due) {
    show(*due);
    frames.Pop();
  }
  // A failure or an end is acted on only when no picture is queued. An ended worker is not enough
  // to finish: if the last picture is at 4.96 in a clip of 5.0 seconds, it stays up until the
  // clock reaches 5.0.
  if (frames.size() > 0) return;
  const VideoDecodeWorker::Status status = worker_->status();
  if (status == VideoDecodeWorker::Status::Failed) {
    fail(worker_->error());
  } else if (status == VideoDecodeWorker::Status::Ended && time_ >= length_) {
    finish();
  }
}

void VideoPlayer::show(const VideoFrame& frame) {
  if (!picture_ || picture_->w != frame.width || picture_->h != frame.height) {
    if (picture_) SDL_FreeSurface(picture_);
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture_) {
      Log::Error(std::string("No room for a video picture: ") + SDL_GetError(), this);
      return;
    }
  }
  const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
  auto* target = static_cast<std::uint8_t*>(picture_->pixels);
  // Copied row by row because the surface's pitch may be wider than the frame's tightly packed
  // rows.
  for (int y = 0; y < frame.height; ++y) {
    std::memcpy(target + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_->pitch),
                frame.pixels.data() + static_cast<std::size_t>(y) * row, row);
  }
  // The surface pointer usually stays the same from picture to picture, so this number, passed on
  // in collect, is what marks the pixels as changed.
  ++pictureVersion_;
  ++framesShown_;
}

// The playing state is cleared before the event is raised, so a handler may call Play to begin
// another run; with playing_ still true, Play would return at once. fail keeps the same order.
void VideoPlayer::finish() {
  playing_ = false;
  worker_.reset();
  loopPointReached.Invoke();
}

void VideoPlayer::fail(const std::string& message) {
  playing_ = false;
  worker_.reset();
  errorReceived.Invoke(message);
}

void VideoPlayer::collect(std::vector<DrawCommand>& commands) {
  if (!picture_ || picture_->w <= 0 || picture_->h <= 0) return;
  const float screenW = static_cast<float>(Screen::width()), screenH = static_cast<float>(Screen::height());
  // The smaller ratio makes the whole picture fit. A 640x480 picture on a 1920x1080 screen gives
  // min(3, 2.25) = 2.25, so it is drawn at 1440x1080 with left at 240 and top at 0.
  const float scale = std::min(screenW / static_cast<float>(picture_->w), screenH / static_cast<float>(picture_->h));
  const float w = static_cast<float>(picture_->w) * scale, h = static_cast<float>(picture_->h) * scale;
  const float left = (screenW - w) * 0.5f, top = (screenH - h) * 0.5f;
  DrawCommand command;
  command.kind = DrawCommand::Kind::Sprite;
  command.objectName = gameObject().name;
  command.layer = k_Layer;
  command.textureSource = {this, picture_, pictureVersion_};
  command.color = Color{1.0f, 1.0f, 1.0f, targetCameraAlpha};
  command.size = Vector2{w, h};
  const Color tint = command.color;
  const RenderVertex topLeft{{left, top}, tint, {0.0f, 0.0f}};
  const RenderVertex topRight{{left + w, top}, tint, {1.0f, 0.0f}};
  const RenderVertex bottomLeft{{left, top + h}, tint, {0.0f, 1.0f}};
  const RenderVertex bottomRight{{left + w, top + h}, tint, {1.0f, 1.0f}};
  // Two triangles that share the diagonal from top left to bottom right.
  command.vertices = {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft};
  commands.push_back(std::move(command));
}

}  // namespace engine
