#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/video/VideoFrameQueue.h"
#include "engine/video/VideoInfo.h"

namespace engine {

// Opens and decodes one video file on a thread of its own, filling a small queue of frames
// ahead of the picture on screen. Stopping (or destroying it) wakes the thread and joins it.
class VideoDecodeWorker {
 public:
  enum class Status { Opening, Decoding, Ended, Failed };

  static constexpr std::size_t k_QueuedFrames = 3;

  VideoDecodeWorker();
  ~VideoDecodeWorker();
  VideoDecodeWorker(const VideoDecodeWorker&) = delete;
  VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

  void Start(std::string path);
  void Stop();

  VideoFrameQueue& frames() { return frames_; }
  Status status() const { return status_.load(); }
  // Known once the file is open.
  std::optional<VideoInfo> info();
  std::string error();

 private:
  void run(std::string path);

  VideoFrameQueue frames_;
  std::atomic<Status> status_{Status::Opening};
  std::mutex mutex_;
  std::optional<VideoInfo> info_;
  std::string error_;
  std::thread thread_;
};

}  // namespace engine
