#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "engine/video/VideoFrame.h"

namespace engine {

// The frames between the decoding thread and the game: a ring of a few slots whose pixel
// buffers are reused, so a playing video allocates nothing once its slots have their size.
// One producer fills the slot after the last one (invisible to the consumer until Commit) and
// one consumer reads the first (the producer never touches it until Pop).
class VideoFrameQueue {
 public:
  explicit VideoFrameQueue(std::size_t capacity);

  // Producer: waits for a free slot; none once Close has been called.
  VideoFrame* WaitForSlot();
  void Commit();

  // Consumer: the oldest committed frame, or none; never waits.
  const VideoFrame* Front();
  // The committed frame this many places behind the first, or none.
  const VideoFrame* Peek(std::size_t index);
  void Pop();
  std::size_t size();

  // Wakes and refuses the producer from now on.
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable room_;
  std::vector<VideoFrame> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool closed_ = false;
};

}  // namespace engine
