#pragma once

#include <optional>
#include <string>

#include "engine/video/VideoFrame.h"
#include "engine/video/VideoInfo.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

// Reads the picture stream of a video file (WebM with VP8 or VP9, or anything else ffmpeg's
// libraries know) one frame at a time, converted to RGBA. Not thread-safe: one thread uses it.
class VideoDecoder {
 public:
  enum class Result { Frame, End, Error };

  VideoDecoder() = default;
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file and its decoder; false with error() set when it is missing or holds no
  // picture stream that can be decoded.
  bool Open(const std::string& path);
  const VideoInfo& info() const { return info_; }
  const std::string& error() const { return error_; }

  // The next picture into frame (its buffer reused when the size is the same).
  Result DecodeNext(VideoFrame& frame);

  // The file's picture stream described without decoding anything (the container is read only):
  // none, with the reason in error, when it cannot be read as a video.
  static std::optional<VideoInfo> Probe(const std::string& path, std::string& error);

 private:
  void close();
  bool fail(const std::string& what, int code);
  bool convert(VideoFrame& frame);

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* decoded_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  double timeBase_ = 0.0;
  double startTime_ = 0.0;
  bool flushing_ = false;
  bool ended_ = false;
  VideoInfo info_;
  std::string error_;
};

}  // namespace engine
