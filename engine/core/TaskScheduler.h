#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/WorkerPool.h"

namespace engine {

// Brings asynchronous work back to the main thread: a queue any thread may post to, pumped
// once per frame, conditions polled every frame, and a worker pool for blocking work.
class TaskScheduler {
 public:
  TaskScheduler();
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  static TaskScheduler& Get();

  // Any thread.
  void Post(std::function<void()> work);
  // Main thread: runs what was posted, then the conditions that now hold.
  void Pump();
  void PollUntil(std::function<bool()> condition, std::coroutine_handle<> continuation);
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // Runs work on a worker thread; the task completes on the main thread.
  template <class Fn>
  auto RunInBackground(Fn work) -> Task<std::invoke_result_t<Fn>>;

  // While on, background work runs at once on the calling thread and its task completes at the
  // next pump: a run whose input is recorded or replayed step by step then takes the same steps
  // whatever the machine's load (a worker's timing would move a load by a frame or more).
  void SetInlineBackgroundWork(bool on) { inlineBackground_ = on; }
  bool inlineBackgroundWork() const { return inlineBackground_; }

  // Ends the workers and destroys every coroutine still waiting (engine shutdown).
  void Shutdown();

 private:
  struct Poll {
    std::function<bool()> condition;
    std::coroutine_handle<> continuation;
  };
  std::thread::id mainThread_;
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<Poll> polls_;
  WorkerPool workers_;
  bool inlineBackground_ = false;
};

template <class Fn>
auto TaskScheduler::RunInBackground(Fn work) -> Task<std::invoke_result_t<Fn>> {
  using R = std::invoke_result_t<Fn>;
  TaskCompletionSource<R> source;
  Task<R> task = source.GetTask();
  auto job = [this, source = std::move(source), work = std::move(work)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        Post([source = std::move(source)]() mutable { source.SetResult(); });
      } else {
        R result = work();
        Post([source = std::move(source), result = std::move(result)]() mutable { source.SetResult(std::move(result)); });
      }
    } catch (...) {
      Post([source = std::move(source), error = std::current_exception()]() mutable { source.SetException(error); });
    }
  };
  if (inlineBackground_) {
    job();
  } else {
    workers_.Enqueue(std::move(job));
  }
  return task;
}

}  // namespace engine
