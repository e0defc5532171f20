#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "engine/render/RasterBandPool.h"

namespace {

struct Tally {
  std::array<std::atomic<int>, 4> runs{};
  std::array<std::thread::id, 4> threads{};
};

void count(void* context, int band) {
  auto& tally = *static_cast<Tally*>(context);
  tally.runs[static_cast<std::size_t>(band)].fetch_add(1);
  tally.threads[static_cast<std::size_t>(band)] = std::this_thread::get_id();
}

// Every frame each band is drawn once, band 0 on the caller and the others on workers of their
// own; Run returns only when all are done, and the pool joins its workers as it goes.
TEST(RasterBandPool, EveryRunDrawsEachBandOnceBeforeItReturns) {
  Tally tally;
  {
    engine::RasterBandPool pool(4);
    ASSERT_EQ(pool.Bands(), 4);
    for (int frame = 1; frame <= 200; ++frame) {
      pool.Run(&count, &tally);
      for (std::size_t b = 0; b < 4; ++b) ASSERT_EQ(tally.runs[b].load(), frame) << "band " << b;
    }
  }
  EXPECT_EQ(tally.threads[0], std::this_thread::get_id());
  for (std::size_t b = 1; b < 4; ++b) EXPECT_NE(tally.threads[b], std::this_thread::get_id()) << "band " << b;
}

TEST(RasterBandPool, OneBandRunsOnTheCallerAlone) {
  Tally tally;
  engine::RasterBandPool pool(1);
  EXPECT_EQ(pool.Bands(), 1);
  pool.Run(&count, &tally);
  EXPECT_EQ(tally.runs[0].load(), 1);
  EXPECT_EQ(tally.threads[0], std::this_thread::get_id());
  EXPECT_GE(engine::RasterBandPool::DefaultBands(), 1);
  EXPECT_LE(engine::RasterBandPool::DefaultBands(), 4);
}

}  // namespace
