/*
 * Passes frames from one thread to another through a fixed ring, with head_, count_ and closed_
 * guarded by one mutex. Pixels are written and read outside the lock: WaitForSlot and Commit
 * bracket the producer's writing, as Front and Pop bracket the consumer's reading.
 */
#include "engine/video/VideoFrameQueue.h"

#include <algorithm>

namespace engine {

VideoFrameQueue::VideoFrameQueue(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1)) {}

VideoFrame* VideoFrameQueue::WaitForSlot() {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return closed_ || count_ < slots_.size(); });
  if (closed_) return nullptr;
  // With 4 slots, head_ 3 and count_ 2, the free slot is (3 + 2) % 4 = 1.
  return &slots_[(head_ + count_) % slots_.size()];
}

void VideoFrameQueue::Commit() {
  std::lock_guard lock(mutex_);
  if (count_ < slots_.size()) ++count_;
}

const VideoFrame* VideoFrameQueue::Front() {
  std::lock_guard lock(mutex_);
  return count_ == 0 ? nullptr : &slots_[head_];
}

const VideoFrame* VideoFrameQueue::Peek(std::size_t index) {
  std::lock_guard lock(mutex_);
  return index >= count_ ? nullptr : &slots_[(head_ + index) % slots_.size()];
}

void VideoFrameQueue::Pop() {
  {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return;
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }
  room_.notify_one();
}

std::size_t VideoFrameQueue::size() {
  std::lock_guard lock(mutex_);
  return count_;
}

void VideoFrameQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  room_.notify_all();
}

}  // namespace engine
