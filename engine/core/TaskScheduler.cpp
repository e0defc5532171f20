/*
 * Resumes suspended coroutines on the thread that calls Pump. Awaiters hand a condition and a
 * coroutine handle to PollUntil; each Pump first runs the posted closures, then tests the
 * conditions and resumes the coroutines whose condition holds. The mutex guards just the posted
 * queue. The poll list has no lock, so PollUntil and Pump must share a thread.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
void PollUntil(std::function<bool()> condition, std::coroutine_handle<> continuation) {
  TaskScheduler::Get().PollUntil(std::move(condition), continuation);
}
}  // namespace detail

void DelaySeconds::await_suspend(std::coroutine_handle<> h) const {
  auto& time = Engine::Current().time();
  const bool real = unscaled;
  const double until = (real ? time.unscaledTime : time.time) + seconds;
  // Comparing frames makes the coroutine wait for a later frame even when seconds is zero or
  // negative.
  const auto frame = time.frameCount;
  TaskScheduler::Get().PollUntil(
      [real, until, frame] {
        auto& t = Engine::Current().time();
        // The 1e-6 slack forgives a tiny rounding shortfall: with until at 1.0, a clock of
        // 0.9999995 already counts as reached.
        return t.frameCount > frame && (real ? t.unscaledTime : t.time) + 1e-6 >= until;
      },
      h);
}

void NextFrameAsync::await_suspend(std::coroutine_handle<> h) const {
  const auto frame = Engine::Current().time().frameCount;
  TaskScheduler::Get().PollUntil([frame] { return Engine::Current().time().frameCount > frame; }, h);
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  // A failure does not end the loop: the remaining tasks are still awaited, and the first
  // exception in list order is rethrown afterwards.
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// The constructing thread becomes the main thread. The pool gets half the hardware threads, held
// to 1..4: 6 gives 3, 16 gives 4, and an unknown count of 0 gives 1.
TaskScheduler::TaskScheduler()
    : mainThread_(std::this_thread::get_id()),
      workers_(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4)) {}

TaskScheduler::~TaskScheduler() { Shutdown(); }

TaskScheduler& TaskScheduler::Get() { return Engine::Current().tasks(); }

void TaskScheduler::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(work));
}

void TaskScheduler::PollUntil(std::function<bool()> condition, std::coroutine_handle<> continuation) {
  polls_.push_back(Poll{std::move(condition), continuation});
}

void TaskScheduler::Pump() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock lets the closures run unlocked, so one may call Post itself; what it
    // posts waits for the next pump.
    work.swap(posted_);
  }
  for (auto& w : work) w();
  if (polls_.empty()) return;
  // A resumed coroutine may add polls; those wait for the next pump.
  std::vector<Poll> polls;
  polls.swap(polls_);
  std::vector<Poll> still;
  for (auto& p : polls) {
    if (p.condition()) {
      p.continuation.resume();
    } else {
      still.push_back(std::move(p));
    }
  }
  // Unmet polls go ahead of those added during the loop, which keeps the order of registration.
  still.insert(still.end(), std::make_move_iterator(polls_.begin()), std::make_move_iterator(polls_.end()));
  polls_.swap(still);
}

void TaskScheduler::Shutdown() {
  // Joined first because running jobs still post their results; after this no worker can add to
  // posted_.
  workers_.Shutdown();
  // Coroutines still suspended are destroyed before the work that would have woken them.
  auto polls = std::move(polls_);
  polls_.clear();
  for (auto& p : polls) p.continuation.destroy();
  detail::TaskStateBase::DestroyAllWaiting();
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    work.swap(posted_);
  }
  work.clear();
  detail::TaskStateBase::DestroyAllWaiting();
}

}  // namespace engine
