#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

struct SDL_Surface;

namespace engine {

class VideoDecodeWorker;
struct DrawCommand;
struct VideoFrame;

// Plays one video file in front of everything the camera draws (behind the UI), fitted inside
// the screen with its aspect kept, without sound, once. Its clock is the frame clock's unscaled
// time, started by the first picture; pictures that are late are skipped.
//
// With something to draw on (a window) the file is decoded on a thread of its own. Without (a
// headless run) nothing is decoded: the file's length is read from its container and the clock
// runs over it, so the notifications come as they would while it played.
class VideoPlayer : public Component {
 public:
  // In front of every sorting layer, behind the UI.
  static constexpr int k_Layer = (1 << 20) - 1;

  std::string url;  // a file path
  bool playOnAwake = false;
  bool skipOnDrop = true;  // show only the newest of the pictures that are due
  float playbackSpeed = 1.0f;
  float targetCameraAlpha = 1.0f;

  // The first picture is up (headless: the first frame after Play).
  Event<> started;
  // The clip has played to its end.
  Event<> loopPointReached;
  // The file is missing or cannot be decoded.
  Event<const std::string&> errorReceived;

  VideoPlayer();
  ~VideoPlayer() override;

  void Fields(FieldIO& io) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  void Play();
  void Stop();

  // Seconds into the clip.
  double time() const { return time_; }
  bool isPlaying() const { return playing_; }
  // The clip's length, once known.
  double length() const { return length_; }
  // Whether pictures are decoded (a window to show them), or only the clock runs.
  bool decodesPictures() const { return decoding_; }
  int framesShown() const { return framesShown_; }

 private:
  void updateDecoded(float delta);
  void show(const VideoFrame& frame);
  void finish();
  void fail(const std::string& message);
  void collect(std::vector<DrawCommand>& commands);
  void release();

  std::unique_ptr<VideoDecodeWorker> worker_;
  SDL_Surface* picture_ = nullptr;
  unsigned pictureVersion_ = 0;
  Subscription drawing_;
  std::string pendingError_;
  double time_ = 0.0;
  double length_ = 0.0;
  int framesShown_ = 0;
  bool playing_ = false;
  bool started_ = false;
  bool decoding_ = false;
};

}  // namespace engine
