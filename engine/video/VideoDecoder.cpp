#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace engine {
namespace {

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

int findVideoStream(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    if (format.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) return static_cast<int>(i);
  }
  return -1;
}

double seconds(std::int64_t value, AVRational base) {
  return value == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(value) * av_q2d(base);
}

// The clip's length: the container's, else the stream's own.
double durationOf(const AVFormatContext& format, const AVStream& stream) {
  if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
    return static_cast<double>(format.duration) / AV_TIME_BASE;
  }
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) return seconds(stream.duration, stream.time_base);
  return 0.0;
}

VideoInfo describeStream(const AVFormatContext& format, const AVStream& stream) {
  VideoInfo info;
  info.duration = durationOf(format, stream);
  const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
  info.width = stream.codecpar->width;
  info.height = stream.codecpar->height;
  info.codec = avcodec_get_name(stream.codecpar->codec_id);
  return info;
}

}  // namespace

VideoDecoder::~VideoDecoder() { close(); }

void VideoDecoder::close() {
  sws_freeContext(scaler_);
  scaler_ = nullptr;
  av_packet_free(&packet_);
  av_frame_free(&decoded_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  stream_ = -1;
}

bool VideoDecoder::fail(const std::string& what, int code) {
  error_ = code == 0 ? what : what + ": " + describe(code);
  close();
  return false;
}

std::optional<VideoInfo> VideoDecoder::Probe(const std::string& path, std::string& error) {
  AVFormatContext* format = nullptr;
  if (int code = avformat_open_input(&format, path.c_str(), nullptr, nullptr); code < 0) {
    error = path + " could not be opened: " + describe(code);
    return std::nullopt;
  }
  std::optional<VideoInfo> info;
  const int stream = findVideoStream(*format);
  if (stream < 0) {
    error = path + " holds no video stream";
  } else {
    info = describeStream(*format, *format->streams[stream]);
    if (info->duration <= 0.0) {
      error = path + " does not say how long it lasts";
      info.reset();
    }
  }
  avformat_close_input(&format);
  return info;
}

bool VideoDecoder::Open(const std::string& path) {
  close();
  error_.clear();
  flushing_ = ended_ = false;
  if (int code = avformat_open_input(&format_, path.c_str(), nullptr, nullptr); code < 0) {
    return fail(path + " could not be opened", code);
  }
  if (int code = avformat_find_stream_info(format_, nullptr); code < 0) {
    return fail(path + " could not be read", code);
  }
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) return fail(path + " holds no video stream that can be decoded", 0);
  const AVStream& stream = *format_->streams[stream_];
  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_) return fail("no memory for the decoder of " + path, 0);
  if (int code = avcodec_parameters_to_context(codec_, stream.codecpar); code < 0) {
    return fail(path + ": the decoder does not take the stream", code);
  }
  // The decoder runs on the worker's thread alone: a cut-scene's pictures decode well ahead of
  // time on one, and the game keeps the other cores.
  codec_->thread_count = 1;
  if (int code = avcodec_open2(codec_, decoder, nullptr); code < 0) {
    return fail(path + ": the " + decoder->name + " decoder could not start", code);
  }
  decoded_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!decoded_ || !packet_) return fail("no memory for decoding " + path, 0);
  info_ = describeStream(*format_, stream);
  timeBase_ = av_q2d(stream.time_base);
  startTime_ = stream.start_time == AV_NOPTS_VALUE ? 0.0 : seconds(stream.start_time, stream.time_base);
  return true;
}

VideoDecoder::Result VideoDecoder::DecodeNext(VideoFrame& frame) {
  if (!codec_) return ended_ ? Result::End : Result::Error;
  for (;;) {
    const int received = avcodec_receive_frame(codec_, decoded_);
    if (received == 0) {
      const bool ok = convert(frame);
      av_frame_unref(decoded_);
      return ok ? Result::Frame : Result::Error;
    }
    if (received == AVERROR_EOF) {
      ended_ = true;
      close();
      return Result::End;
    }
    if (received != AVERROR(EAGAIN)) {
      fail("the video could not be decoded", received);
      return Result::Error;
    }
    if (flushing_) {
      // Nothing more will come out of a decoder that has been told the stream is over.
      ended_ = true;
      close();
      return Result::End;
    }
    const int read = av_read_frame(format_, packet_);
    if (read == AVERROR_EOF) {
      flushing_ = true;
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (read < 0) {
      fail("the video file could not be read", read);
      return Result::Error;
    }
    int sent = 0;
    if (packet_->stream_index == stream_) sent = avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      fail("the video could not be decoded", sent);
      return Result::Error;
    }
  }
}

bool VideoDecoder::convert(VideoFrame& frame) {
  const int w = decoded_->width, h = decoded_->height;
  if (w <= 0 || h <= 0) {
    fail("the video has a picture of no size", 0);
    return false;
  }
  scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(decoded_->format), w, h, AV_PIX_FMT_RGBA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) {
    fail("the video's pictures cannot be converted for drawing", 0);
    return false;
  }
  frame.width = w;
  frame.height = h;
  frame.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::uint8_t* planes[4] = {frame.pixels.data(), nullptr, nullptr, nullptr};
  int strides[4] = {w * 4, 0, 0, 0};
  sws_scale(scaler_, decoded_->data, decoded_->linesize, 0, h, planes, strides);
  const std::int64_t stamp = decoded_->best_effort_timestamp != AV_NOPTS_VALUE ? decoded_->best_effort_timestamp
                                                                                : decoded_->pts;
  frame.time = stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp) * timeBase_ - startTime_;
  return true;
}

}  // namespace engine
