#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine::detail {

// Shared between a task, its coroutine frame and whoever awaits it. Main thread only.
class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();

  bool done() const { return done_; }
  bool failed() const { return static_cast<bool>(error_); }
  void Await(std::coroutine_handle<> continuation);
  void OnDone(std::function<void()> callback);
  void Fail(std::exception_ptr error);
  void Complete();
  void RethrowIfFailed();
  std::exception_ptr error() const { return error_; }
  void MarkObserved() { observed_ = true; }
  // Destroys the coroutines still waiting on unfinished tasks (engine shutdown).
  static void DestroyAllWaiting();

 private:
  std::vector<std::coroutine_handle<>> continuations_;
  std::vector<std::function<void()>> callbacks_;
  std::exception_ptr error_;
  bool done_ = false;
  bool observed_ = false;
  bool registered_ = false;
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

}  // namespace engine::detail
