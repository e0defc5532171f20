#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads made once that draw the horizontal bands of a frame side by side. Run hands
// every band the same job (a plain function and its context, so that nothing is allocated per
// frame), draws band 0 on the calling thread and returns when every band is done.
class RasterBandPool {
 public:
  using Job = void (*)(void* context, int band);

  explicit RasterBandPool(int bands);
  ~RasterBandPool();
  RasterBandPool(const RasterBandPool&) = delete;
  RasterBandPool& operator=(const RasterBandPool&) = delete;

  int Bands() const { return static_cast<int>(workers_.size()) + 1; }
  void Run(Job job, void* context);
  // Up to four bands, one per core on a smaller machine.
  static int DefaultBands();

 private:
  void work(int band);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> workers_;
};

}  // namespace engine
