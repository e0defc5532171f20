/*
 * Tracks one task's completion, its error and those waiting on it. Await stores a handle and
 * enters the state in a shared list; Complete takes it out, runs the callbacks and then resumes
 * the handles. At shutdown DestroyAllWaiting goes through that list and destroys the frames
 * instead of resuming them.
 */
#include "engine/core/TaskState.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
// States that hold suspended awaiters; only these can be left waiting forever.
std::vector<TaskStateBase*>& waiting() {
  static std::vector<TaskStateBase*> list;
  return list;
}
void forget(TaskStateBase* state) {
  auto& list = waiting();
  list.erase(std::remove(list.begin(), list.end(), state), list.end());
}
}  // namespace

TaskStateBase::~TaskStateBase() {
  // Otherwise the shared list would keep a dangling pointer.
  if (registered_) forget(this);
  // The last chance to report an error that was never observed; rethrowing it gives access to its
  // what() text.
  if (error_ && !observed_) {
    try {
      std::rethrow_exception(error_);
    } catch (const std::exception& e) {
      Log::Error(std::string("Task failed and nobody awaited it: ") + e.what());
    } catch (...) {
      Log::Error("Task failed and nobody awaited it (unknown exception)");
    }
  }
}

void TaskStateBase::Await(std::coroutine_handle<> continuation) {
  continuations_.push_back(continuation);
  // A state with several awaiters is listed once.
  if (!registered_) {
    registered_ = true;
    waiting().push_back(this);
  }
}

void TaskStateBase::OnDone(std::function<void()> callback) {
  // A late callback runs at once, because Complete will not go through the list again.
  if (done_) {
    callback();
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void TaskStateBase::Fail(std::exception_ptr error) {
  error_ = std::move(error);
  Complete();
}

void TaskStateBase::Complete() {
  if (done_) return;
  done_ = true;
  if (registered_) {
    registered_ = false;
    forget(this);
  }
  // Moved to locals because a callback or resumed coroutine may release this state; the loops
  // below touch no members.
  auto callbacks = std::move(callbacks_);
  auto continuations = std::move(continuations_);
  for (auto& cb : callbacks) cb();
  for (auto h : continuations) h.resume();
}

void TaskStateBase::RethrowIfFailed() {
  // Set before the throw, so that the destructor does not log the same error again.
  observed_ = true;
  if (error_) std::rethrow_exception(error_);
}

void TaskStateBase::DestroyAllWaiting() {
  // Destroying a frame can release other states; take them one at a time.
  while (!waiting().empty()) {
    TaskStateBase* state = waiting().back();
    waiting().pop_back();
    state->registered_ = false;
    // Taken off the state first, since destroying a frame can free the state itself.
    auto continuations = std::move(state->continuations_);
    state->continuations_.clear();
    for (auto h : continuations) h.destroy();
  }
}

}  // namespace engine::detail
