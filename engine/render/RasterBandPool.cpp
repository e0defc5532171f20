/*
 * Hands one job at a time to waiting threads: Run publishes it under the mutex and raises the
 * generation, and each worker runs it once, unlocked, then lowers the pending count. The job, its
 * context and the count are single shared slots, so calls to Run must not overlap.
 */
#include "engine/render/RasterBandPool.h"

#include <algorithm>
#include <system_error>

namespace engine {

RasterBandPool::RasterBandPool(int bands) {
  // The caller draws band 0 itself, so four bands need three threads.
  const int extra = std::clamp(bands, 1, 64) - 1;
  workers_.reserve(static_cast<std::size_t>(extra));
  for (int i = 0; i < extra; ++i) {
    // A thread the system will not give leaves fewer bands, each a little taller.
    try {
      workers_.emplace_back([this, band = i + 1] { work(band); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

RasterBandPool::~RasterBandPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so that a worker about to sleep cannot miss it.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

int RasterBandPool::DefaultBands() {
  const unsigned cores = std::thread::hardware_concurrency();
  // The core count may be reported as 0, which becomes 1.
  return std::clamp(static_cast<int>(cores), 1, 4);
}

void RasterBandPool::Run(Job job, void* context) {
  if (!job) return;
  if (workers_.empty()) {
    job(context, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    context_ = context;
    pending_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  wake_.notify_all();
  job(context, 0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
}

void RasterBandPool::work(int band) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    const Job job = job_;
    void* context = context_;
    lock.unlock();
    job(context, band);
    lock.lock();
    if (--pending_ == 0) done_.notify_one();
  }
}

}  // namespace engine
