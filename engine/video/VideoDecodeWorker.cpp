/*
 * The decoding thread borrows a free slot from the queue, has the decoder write straight into it
 * and commits it, so a full queue holds decoding back. Info and error text cross threads under the
 * mutex, and the atomic status announces them. Leaving the loop ends the thread.
 */
#include "engine/video/VideoDecodeWorker.h"

#include "engine/video/VideoDecoder.h"

namespace engine {

VideoDecodeWorker::VideoDecodeWorker() : frames_(k_QueuedFrames) {}

VideoDecodeWorker::~VideoDecodeWorker() { Stop(); }

void VideoDecodeWorker::Start(std::string path) {
  if (thread_.joinable()) return;
  thread_ = std::thread([this, path = std::move(path)]() mutable { run(std::move(path)); });
}

void VideoDecodeWorker::Stop() {
  // Closing comes first: a thread waiting for a slot would otherwise not wake, and the join would
  // hang.
  frames_.Close();
  if (thread_.joinable()) thread_.join();
}

std::optional<VideoInfo> VideoDecodeWorker::info() {
  std::lock_guard lock(mutex_);
  return info_;
}

std::string VideoDecodeWorker::error() {
  std::lock_guard lock(mutex_);
  return error_;
}

void VideoDecodeWorker::run(std::string path) {
  VideoDecoder decoder;
  if (!decoder.Open(path)) {
    {
      std::lock_guard lock(mutex_);
      error_ = decoder.error();
    }
    // Set after the text, so whoever reads Failed finds the error in place.
    status_ = Status::Failed;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    info_ = decoder.info();
  }
  status_ = Status::Decoding;
  for (;;) {
    VideoFrame* slot = frames_.WaitForSlot();
    if (!slot) return;  // stopped
    switch (decoder.DecodeNext(*slot)) {
      case VideoDecoder::Result::Frame:
        frames_.Commit();
        break;
      case VideoDecoder::Result::End:
        status_ = Status::Ended;
        return;
      case VideoDecoder::Result::Error: {
        {
          std::lock_guard lock(mutex_);
          error_ = decoder.error();
        }
        status_ = Status::Failed;
        return;
      }
    }
  }
}

}  // namespace engine
