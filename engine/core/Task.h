#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TaskState.h"

namespace engine {

template <class T>
class Task;

namespace detail {
template <class A>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// Registers a coroutine to be resumed on the main thread once the condition holds.
void PollUntil(std::function<bool()> condition, std::coroutine_handle<> continuation);

template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;
  bool await_ready() const noexcept { return state->done(); }
  void await_suspend(std::coroutine_handle<> h) { state->Await(h); }
  T await_resume() {
    state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return *state->value;
  }
};

template <class A>
struct PollAwaiter {
  std::shared_ptr<A> awaited;
  bool await_ready() const { return awaited->IsDone(); }
  void await_suspend(std::coroutine_handle<> h) {
    auto held = awaited;
    PollUntil([held] { return held->IsDone(); }, h);
  }
  auto await_resume() {
    if constexpr (requires { awaited->Get(); }) return awaited->Get();
  }
};

// The frame goes first; the state, kept alive here, then wakes whoever awaits it.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    auto kept = h.promise().state;
    h.destroy();
    kept->Complete();
  }
  void await_resume() const noexcept {}
};

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->Fail(std::current_exception()); }

  template <class A>
  decltype(auto) await_transform(A&& awaited) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (IsTask<Plain>::value) {
      return awaited.operator co_await();
    } else if constexpr (Pollable<Plain>) {
      return PollAwaiter<Plain>{std::make_shared<Plain>(std::forward<A>(awaited))};
    } else {
      return std::forward<A>(awaited);
    }
  }
};
}  // namespace detail

// What every task has, whatever its result.
template <class T>
class TaskBase {
 public:
  using State = detail::TaskState<T>;

  TaskBase() = default;
  explicit TaskBase(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsDone() const { return state_ && state_->done(); }
  bool IsFailed() const { return state_ && state_->failed(); }
  std::exception_ptr Error() const {
    if (state_) state_->MarkObserved();
    return state_ ? state_->error() : nullptr;
  }
  void OnDone(std::function<void()> callback) const { state_->OnDone(std::move(callback)); }
  detail::TaskAwaiter<T> operator co_await() const { return {state_}; }
  const std::shared_ptr<State>& state() const { return state_; }

 protected:
  static std::shared_ptr<State> failedState(std::exception_ptr error) {
    auto s = std::make_shared<State>();
    s->Fail(std::move(error));
    return s;
  }
  std::shared_ptr<State> state_;
};

// Asynchronous work with continuations on the main thread. A task starts at once and runs to
// its first wait; awaiting it gives its result or rethrows its error. A failed task that nobody
// awaits logs its error when the last reference to it goes.
template <class T = void>
class Task : public TaskBase<T> {
 public:
  struct promise_type : detail::TaskPromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    void return_value(T v) { this->state->value = std::move(v); }
  };

  using TaskBase<T>::TaskBase;

  // The result; rethrows the task's error. Only once done.
  T Get() const {
    this->state_->RethrowIfFailed();
    return *this->state_->value;
  }
  static Task FromResult(T value) {
    auto s = std::make_shared<typename TaskBase<T>::State>();
    s->value = std::move(value);
    s->Complete();
    return Task(s);
  }
  static Task FromError(std::exception_ptr error) { return Task(TaskBase<T>::failedState(std::move(error))); }
};

template <>
class Task<void> : public TaskBase<void> {
 public:
  struct promise_type : detail::TaskPromiseBase<void> {
    Task get_return_object() { return Task(this->state); }
    void return_void() {}
  };

  using TaskBase<void>::TaskBase;

  void Get() const { state_->RethrowIfFailed(); }
  static Task Completed() {
    auto s = std::make_shared<State>();
    s->Complete();
    return Task(s);
  }
  static Task FromError(std::exception_ptr error) { return Task(failedState(std::move(error))); }
};

// The producer's side of a task that no coroutine runs (background work, service answers).
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> GetTask() const { return Task<T>(state_); }
  template <class U = T>
    requires(!std::is_void_v<U>)
  void SetResult(U value) {
    if (state_->done()) return;
    state_->value = std::move(value);
    state_->Complete();
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    state_->Complete();
  }
  void SetException(std::exception_ptr error) {
    if (!state_->done()) state_->Fail(std::move(error));
  }
  bool IsDone() const { return state_->done(); }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// Waits for every task in order; the first error is rethrown once all are done.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      results.push_back(co_await t);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  co_return results;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// Awaitable from a task: resumes on a later frame, after the scaled or real seconds.
struct DelaySeconds {
  float seconds;
  bool unscaled = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct NextFrameAsync {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
