/*
 * Drives coroutine tasks by stepping an engine by hand and checks when they finish, on which
 * thread, and where their exceptions end up. A task started here runs at once up to its first
 * suspension, and later frames carry it on, so the tests start it, pump frames, then read the
 * result. Failures are told apart by capturing the log: an exception reaches either an awaiting
 * coroutine or the error log.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

#include "CoreTestSupport.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"
#include "tests/support/ScopedGlobals.h"

using ::testing::ElementsAre;

namespace coretest {
namespace {

using Tasks = EngineTest;

engine::Task<int> readInBackground(std::thread::id& resumedOn) {
  // The lambda runs on a worker, while the code after the await belongs to the coroutine, so the
  // thread id taken next shows who resumed it.
  int value = co_await engine::TaskScheduler::Get().RunInBackground([] { return 41; });
  resumedOn = std::this_thread::get_id();
  co_return value + 1;
}

template <class T>
void pumpUntilDone(EngineTest& test, const engine::Task<T>& task, engine::Engine& e) {
  // Frames pass simulated time only, so the short real sleep gives the worker a chance to finish.
  // The limit of 500 turns a task that never completes into a failed assertion in the caller
  // instead of a hang.
  for (int i = 0; i < 500 && !task.IsDone(); ++i) {
    e.Frame(1.0 / 60.0);
    if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  (void)test;
}

TEST_F(Tasks, BackgroundWorkResumesOnTheMainThread) {
  std::thread::id resumedOn;
  auto task = readInBackground(resumedOn);
  EXPECT_FALSE(task.IsDone()) << "the result comes back through the frame, never inside the call";
  pumpUntilDone(*this, task, engine());
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Get(), 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

// Recorded and replayed runs need their loads to land on the same step every time.
TEST_F(Tasks, InlineBackgroundWorkRunsOnTheCallingThreadAndCompletesAtTheNextFrame) {
  const testsupport::ScopedInlineBackgroundWork inlineWork(engine::TaskScheduler::Get(), true);
  std::thread::id workedOn;
  auto task = engine::TaskScheduler::Get().RunInBackground([&workedOn] {
    workedOn = std::this_thread::get_id();
    return 7;
  });
  EXPECT_EQ(workedOn, std::this_thread::get_id());
  EXPECT_FALSE(task.IsDone()) << "still completed through the frame";
  engine().Frame(1.0 / 60.0);
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Get(), 7);
}

engine::Task<void> failLater() {
  co_await engine::NextFrameAsync{};
  throw std::runtime_error("disk on fire");
}

TEST_F(Tasks, AFailedTaskThatNobodyAwaitsIsLogged) {
  engine::LogCapture log;
  // The first await suspends before the throw, so this call returns normally and the exception
  // appears in a later frame with no awaiter to take it.
  failLater();  // fire and forget
  Frames(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "disk on fire"));
}

engine::Task<void> observe(engine::Task<void> inner, std::string& caught) {
  try {
    // The inner exception is rethrown at this await, which is what counts as handling it, so
    // nothing goes to the log.
    co_await inner;
  } catch (const std::exception& e) {
    caught = e.what();
  }
}

TEST_F(Tasks, AnAwaitedFailureReachesTheAwaiterOnly) {
  engine::LogCapture log;
  std::string caught;
  auto outer = observe(failLater(), caught);
  Frames(3);
  EXPECT_TRUE(outer.IsDone());
  EXPECT_EQ(caught, "disk on fire");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

engine::Task<std::string> step(std::string name, float seconds, std::vector<std::string>& order) {
  co_await engine::DelaySeconds{seconds};
  order.push_back(name);
  co_return name;
}

TEST_F(Tasks, WhenAllWaitsForEveryTaskAndKeepsTheirOrder) {
  std::vector<std::string> finished;
  // Both steps are already running when they are gathered. Thirty frames make half a second,
  // enough for the 0.3 s step, and results follow the list while the shared vector follows
  // completion.
  auto all = engine::WhenAll(std::vector<engine::Task<std::string>>{step("slow", 0.3f, finished), step("fast", 0.1f, finished)});
  Frames(30);
  ASSERT_TRUE(all.IsDone());
  EXPECT_THAT(all.Get(), ElementsAre("slow", "fast"));
  EXPECT_THAT(finished, ElementsAre("fast", "slow"));
}

engine::Task<void> neverEnds(bool& destroyed) {
  // This local lives in the coroutine frame, so its destructor running proves that the suspended
  // frame was destroyed.
  struct Flag {
    bool& f;
    ~Flag() { f = true; }
  } flag{destroyed};
  // Nothing completes this source, so the coroutine stays suspended here for good.
  co_await engine::TaskCompletionSource<void>().GetTask();
}

TEST(TaskShutdown, SuspendedTasksAreDestroyedWithTheEngine) {
  // Declared outside the engine's scope because the flag is written while the engine is being torn
  // down.
  bool destroyed = false;
  {
    engine::Engine e;
    neverEnds(destroyed);
    e.Frame(1.0 / 60.0);
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace coretest
