/*
 * Turns a coroutine into something that can be resumed by polling. Each co_await in the body goes
 * through promise_type::await_transform, which writes the wait into the promise and then suspends;
 * nothing here resumes the coroutine. Whoever took the handle with Release reads promise().wait
 * and resumes once that wait is over. Until Release is called the Routine owns the coroutine frame
 * and destroys it; afterwards the new holder must.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/RoutineHandle.h"
#include "engine/core/RoutineWait.h"

namespace engine {

// Something a routine or a task can wait on by polling: tweens, tasks, loads.
template <class A>
concept Pollable = requires(const A& a) {
  { a.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {
double RoutineScaledNow();
double RoutineRealNow();
bool RoutineIsRunning(RoutineHandle handle);
}  // namespace detail

// A routine: a coroutine hosted on a component that resumes on later frames.
//   Routine Blink() { co_await WaitForSeconds{1.0f}; ... }
// Start it with Component::StartCoroutine; it runs at once up to its first wait.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // No code of the body runs until the holder of the handle resumes it for the first time.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping here keeps the frame alive, so done() and the stored error can still be read; the
    // frame goes only with destroy().
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    template <class Result, class Get>
    struct SuspendWith {
      Get get;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      Result await_resume() { return get(); }
    };

    Suspend await_transform(WaitForSeconds w) {
      // The end time is fixed at the co_await: 2.5 s awaited at time 10.0 is over at 12.5.
      wait = {RoutineWait::Kind::ScaledSeconds, detail::RoutineScaledNow() + w.seconds, {}};
      return {};
    }
    Suspend await_transform(WaitForSecondsRealtime w) {
      wait = {RoutineWait::Kind::RealSeconds, detail::RoutineRealNow() + w.seconds, {}};
      return {};
    }
    Suspend await_transform(NextFrame) {
      wait = {RoutineWait::Kind::NextFrame, 0.0, {}};
      return {};
    }
    Suspend await_transform(EndOfFrame) {
      wait = {RoutineWait::Kind::EndOfFrame, 0.0, {}};
      return {};
    }
    Suspend await_transform(WaitUntil w) {
      wait = {RoutineWait::Kind::Until, 0.0, std::move(w.condition)};
      return {};
    }
    Suspend await_transform(WaitWhile w) {
      wait = {RoutineWait::Kind::Until, 0.0, [c = std::move(w.condition)] { return !c(); }};
      return {};
    }
    Suspend await_transform(RoutineHandle child) {
      // An id the scheduler no longer knows counts as not running, so waiting for a routine that
      // has already ended does not hang.
      wait = {RoutineWait::Kind::Until, 0.0, [child] { return !detail::RoutineIsRunning(child); }};
      return {};
    }
    // Tweens, tasks and anything else that says when it is done; a task's result is handed back.
    template <Pollable A>
    auto await_transform(A awaited) {
      // Shared because the predicate and the getter both need the object, and because
      // std::function requires a copyable callable, which a captured move-only task would not be.
      auto held = std::make_shared<A>(std::move(awaited));
      wait = {RoutineWait::Kind::Until, 0.0, [held] { return held->IsDone(); }};
      if constexpr (requires { held->Get(); }) {
        using R = decltype(held->Get());
        // Runs when the routine resumes, so Get is called only after IsDone was true, and what it
        // throws surfaces at the co_await.
        auto get = [held]() -> R { return held->Get(); };
        return SuspendWith<R, decltype(get)>{get};
      } else {
        return Suspend{};
      }
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, nullptr); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
