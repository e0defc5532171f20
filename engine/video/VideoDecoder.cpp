/*
 * Turns a video file into RGBA frames with times in seconds, through ffmpeg functions looked up at
 * run time. Open builds the chain of container, decoder, frame and packet; DecodeNext then pulls
 * one picture per call, feeding packets whenever the decoder asks for more, and convert writes it
 * into the caller's frame. Failures go through fail, which keeps the message and releases
 * everything, so a null codec means there is nothing to decode. Probe reads the clip's description
 * on a container of its own and leaves no decoder open.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace engine {
namespace {

// ffmpeg's libraries are opened by the first video rather than at launch, so the start-up and a
// run that plays no video never load them: with what they pull in they are about ninety shared
// libraries, 40 ms before main and 20 MB of memory here.
struct Ffmpeg {
  // True only when all four libraries and each function below were found. While it is false some
  // pointers may be null, so Probe and Open check it before calling through the table.
  bool loaded = false;
  std::string error;
  decltype(&::av_strerror) av_strerror = nullptr;
  decltype(&::avcodec_get_name) avcodec_get_name = nullptr;
  decltype(&::sws_freeContext) sws_freeContext = nullptr;
  decltype(&::av_packet_free) av_packet_free = nullptr;
  decltype(&::av_frame_free) av_frame_free = nullptr;
  decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
  decltype(&::avformat_close_input) avformat_close_input = nullptr;
  decltype(&::avformat_open_input) avformat_open_input = nullptr;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
  decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
  decltype(&::avcodec_open2) avcodec_open2 = nullptr;
  decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
  decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
  decltype(&::av_frame_unref) av_frame_unref = nullptr;
  decltype(&::av_read_frame) av_read_frame = nullptr;
  decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
  decltype(&::av_packet_unref) av_packet_unref = nullptr;
  decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
  decltype(&::sws_scale) sws_scale = nullptr;
};

// The field's own type, taken from ffmpeg's header, gives the cast its signature. Returning false
// ends the chain of && in the loader, so the error names the first missing function.
template <typename Function>
bool bind(void* library, const char* name, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  if (!out) error = std::string("ffmpeg's libraries have no ") + name;
  return out != nullptr;
}

// RTLD_NOW resolves the library's symbols here, so a broken install fails at loading and not in
// the middle of a video. Only the first failure is written to the error; a later one, often a
// consequence, does not replace it.
void* openLibrary(const char* name, std::string& error) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!library && error.empty()) {
    const char* why = dlerror();
    error = std::string("ffmpeg's libraries could not be loaded: ") + (why ? why : name);
  }
  return library;
}

// Loaded once for the process (from the player's thread or the decoder's) and kept.
const Ffmpeg& ffmpeg() {
  // A local static is initialised once even when two threads arrive together: the second waits for
  // the first. A failed load is kept too and not tried again. The handles are not closed, which
  // keeps the function pointers valid.
  static const Ffmpeg libraries = [] {
    Ffmpeg f;
    // The major version of the headers is part of the file name, because the struct layouts
    // compiled in here hold only for that version.
    void* util = openLibrary("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), f.error);
    void* codec = openLibrary("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), f.error);
    void* format = openLibrary("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), f.error);
    void* scale = openLibrary("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), f.error);
    f.loaded = util && codec && format && scale &&
        bind(util, "av_strerror", f.av_strerror, f.error) &&
        bind(codec, "avcodec_get_name", f.avcodec_get_name, f.error) &&
        bind(scale, "sws_freeContext", f.sws_freeContext, f.error) &&
        bind(codec, "av_packet_free", f.av_packet_free, f.error) &&
        bind(util, "av_frame_free", f.av_frame_free, f.error) &&
        bind(codec, "avcodec_free_context", f.avcodec_free_context, f.error) &&
        bind(format, "avformat_close_input", f.avformat_close_input, f.error) &&
        bind(format, "avformat_open_input", f.avformat_open_input, f.error) &&
        bind(format, "avformat_find_stream_info", f.avformat_find_stream_info, f.error) &&
        bind(format, "av_find_best_stream", f.av_find_best_stream, f.error) &&
        bind(codec, "avcodec_alloc_context3", f.avcodec_alloc_context3, f.error) &&
        bind(codec, "avcodec_parameters_to_context", f.avcodec_parameters_to_context, f.error) &&
        bind(codec, "avcodec_open2", f.avcodec_open2, f.error) &&
        bind(util, "av_frame_alloc", f.av_frame_alloc, f.error) &&
        bind(codec, "av_packet_alloc", f.av_packet_alloc, f.error) &&
        bind(codec, "avcodec_receive_frame", f.avcodec_receive_frame, f.error) &&
        bind(util, "av_frame_unref", f.av_frame_unref, f.error) &&
        bind(format, "av_read_frame", f.av_read_frame, f.error) &&
        bind(codec, "avcodec_send_packet", f.avcodec_send_packet, f.error) &&
        bind(codec, "av_packet_unref", f.av_packet_unref, f.error) &&
        bind(scale, "sws_getCachedContext", f.sws_getCachedContext, f.error) &&
        bind(scale, "sws_scale", f.sws_scale, f.error);
    return f;
  }();
  return libraries;
}

// Needs the libraries loaded, since it calls through the table.
std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ffmpeg().av_strerror(code, text, sizeof text);
  return text;
}

// Index of the first video stream, or -1. Probe uses it because it needs no decoder.
int findVideoStream(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    if (format.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) return static_cast<int>(i);
  }
  return -1;
}

// Timestamps count ticks of the base: 45000 at 1/90000 is 0.5 seconds. A missing stamp becomes 0.
double seconds(std::int64_t value, AVRational base) {
  return value == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(value) * av_q2d(base);
}

// The clip's length: the container's, else the stream's own.
double durationOf(const AVFormatContext& format, const AVStream& stream) {
  // The container counts in AV_TIME_BASE units, a million to the second, so 12500000 gives 12.5.
  // The stream's figure is in its own time base. With neither known the result is 0, which Probe
  // treats as a failure and Open accepts.
  if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
    return static_cast<double>(format.duration) / AV_TIME_BASE;
  }
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) return seconds(stream.duration, stream.time_base);
  return 0.0;
}

VideoInfo describeStream(const AVFormatContext& format, const AVStream& stream) {
  VideoInfo info;
  info.duration = durationOf(format, stream);
  // The average rate is preferred, with r_frame_rate standing in when it is unset. The check on
  // the denominator keeps 0/0 from being divided; 30000/1001 gives about 29.97, and an unknown
  // rate gives 0.
  const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
  info.width = stream.codecpar->width;
  info.height = stream.codecpar->height;
  info.codec = ffmpeg().avcodec_get_name(stream.codecpar->codec_id);
  return info;
}

}  // namespace

VideoDecoder::~VideoDecoder() { close(); }

void VideoDecoder::close() {
  // A decoder that never opened a file has nothing to free, and loads nothing to say so.
  if (!scaler_ && !packet_ && !decoded_ && !codec_ && !format_) {
    stream_ = -1;
    return;
  }
  // This call takes the pointer by value, so the field is cleared by hand. The four after it take
  // its address and null it themselves, which makes a second close harmless.
  ffmpeg().sws_freeContext(scaler_);
  scaler_ = nullptr;
  ffmpeg().av_packet_free(&packet_);
  ffmpeg().av_frame_free(&decoded_);
  ffmpeg().avcodec_free_context(&codec_);
  ffmpeg().avformat_close_input(&format_);
  stream_ = -1;
}

// A code of 0 means the failure has no ffmpeg error to describe. That also lets Open report
// libraries that did not load without calling into them. Closing leaves the message alone, and the
// false return lets callers fail in one statement.
bool VideoDecoder::fail(const std::string& what, int code) {
  error_ = code == 0 ? what : what + ": " + describe(code);
  close();
  return false;
}

std::optional<VideoInfo> VideoDecoder::Probe(const std::string& path, std::string& error) {
  if (!ffmpeg().loaded) {
    error = path + " could not be opened: " + ffmpeg().error;
    return std::nullopt;
  }
  AVFormatContext* format = nullptr;
  if (int code = ffmpeg().avformat_open_input(&format, path.c_str(), nullptr, nullptr); code < 0) {
    error = path + " could not be opened: " + describe(code);
    return std::nullopt;
  }
  std::optional<VideoInfo> info;
  const int stream = findVideoStream(*format);
  if (stream < 0) {
    error = path + " holds no video stream";
  } else {
    info = describeStream(*format, *format->streams[stream]);
    // Only what opening the container revealed is used, without the stream analysis Open does. A
    // clip of unknown length is refused here.
    if (info->duration <= 0.0) {
      error = path + " does not say how long it lasts";
      info.reset();
    }
  }
  ffmpeg().avformat_close_input(&format);
  return info;
}

bool VideoDecoder::Open(const std::string& path) {
  // Releases an earlier file first, so one decoder can be opened again and again.
  close();
  error_.clear();
  flushing_ = ended_ = false;
  if (!ffmpeg().loaded) return fail(path + " could not be opened: " + ffmpeg().error, 0);
  if (int code = ffmpeg().avformat_open_input(&format_, path.c_str(), nullptr, nullptr); code < 0) {
    return fail(path + " could not be opened", code);
  }
  if (int code = ffmpeg().avformat_find_stream_info(format_, nullptr); code < 0) {
    return fail(path + " could not be read", code);
  }
  const AVCodec* decoder = nullptr;
  // The two -1 values ask for no particular stream and no related one. The call also picks the
  // decoder.
  stream_ = ffmpeg().av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) return fail(path + " holds no video stream that can be decoded", 0);
  const AVStream& stream = *format_->streams[stream_];
  codec_ = ffmpeg().avcodec_alloc_context3(decoder);
  if (!codec_) return fail("no memory for the decoder of " + path, 0);
  if (int code = ffmpeg().avcodec_parameters_to_context(codec_, stream.codecpar); code < 0) {
    return fail(path + ": the decoder does not take the stream", code);
  }
  // The decoder runs on the worker's thread alone: a cut-scene's pictures decode well ahead of
  // time on one, and the game keeps the other cores.
  codec_->thread_count = 1;
  // The thread count is read when the codec opens, so it has to be set before this.
  if (int code = ffmpeg().avcodec_open2(codec_, decoder, nullptr); code < 0) {
    return fail(path + ": the " + decoder->name + " decoder could not start", code);
  }
  decoded_ = ffmpeg().av_frame_alloc();
  packet_ = ffmpeg().av_packet_alloc();
  if (!decoded_ || !packet_) return fail("no memory for decoding " + path, 0);
  info_ = describeStream(*format_, stream);
  timeBase_ = av_q2d(stream.time_base);
  // Some files start their clock above zero; convert subtracts this so that playback starts near
  // 0.
  startTime_ = stream.start_time == AV_NOPTS_VALUE ? 0.0 : seconds(stream.start_time, stream.time_base);
  return true;
}

VideoDecoder::Result VideoDecoder::DecodeNext(VideoFrame& frame) {
  // After the end or a failure the codec is gone, and further calls repeat the same answer.
  if (!codec_) return ended_ ? Result::End : Result::Error;
  for (;;) {
    // Asking for a picture comes before reading, because one packet can yield several pictures or
    // none. EAGAIN means the decoder wants more input.
    const int received = ffmpeg().avcodec_receive_frame(codec_, decoded_);
    if (received == 0) {
      const bool ok = convert(frame);
      ffmpeg().av_frame_unref(decoded_);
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
    const int read = ffmpeg().av_read_frame(format_, packet_);
    if (read == AVERROR_EOF) {
      // The null packet tells the decoder that input is over. Pictures it held back for reordering
      // still come out on the next rounds, until it reports EOF.
      flushing_ = true;
      ffmpeg().avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (read < 0) {
      fail("the video file could not be read", read);
      return Result::Error;
    }
    int sent = 0;
    // Packets of other streams, such as sound, are dropped. Each one is unreferenced either way,
    // as the same packet receives the next read.
    if (packet_->stream_index == stream_) sent = ffmpeg().avcodec_send_packet(codec_, packet_);
    ffmpeg().av_packet_unref(packet_);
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
  // The context is reused while size and format stay the same and replaced when they change
  // mid-stream, so the result must go back into the field. Only the pixel format changes; the size
  // is kept.
  scaler_ = ffmpeg().sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(decoded_->format), w, h, AV_PIX_FMT_RGBA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) {
    fail("the video's pictures cannot be converted for drawing", 0);
    return false;
  }
  frame.width = w;
  frame.height = h;
  // Four bytes a pixel in tightly packed rows: 1920 by 1080 takes 8294400 bytes, with a stride of
  // 7680. Widening before multiplying keeps the product from overflowing an int.
  frame.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::uint8_t* planes[4] = {frame.pixels.data(), nullptr, nullptr, nullptr};
  int strides[4] = {w * 4, 0, 0, 0};
  ffmpeg().sws_scale(scaler_, decoded_->data, decoded_->linesize, 0, h, planes, strides);
  const std::int64_t stamp = decoded_->best_effort_timestamp != AV_NOPTS_VALUE ? decoded_->best_effort_timestamp
                                                                                : decoded_->pts;
  // With a time base of 1/90000 and a start of 1.4, stamp 171000 gives 1.9 - 1.4 = 0.5 seconds. A
  // picture without any stamp gets 0.
  frame.time = stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp) * timeBase_ - startTime_;
  return true;
}

}  // namespace engine
