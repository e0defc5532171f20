#include "foundation/FileSystem/DocumentQueue.h"

#include <exception>
#include <utility>

namespace Velmora {

DocumentQueue::DocumentQueue() : tails_(std::make_shared<Tails>()) {}

engine::Task<void> DocumentQueue::Run(std::string document, Operation operation) {
  return run(tails_, std::move(document), std::move(operation));
}

bool DocumentQueue::IsBusy(const std::string& document) const { return tails_->count(document) > 0; }

// Every awaited task is named first: GCC 12 can destroy the temporaries of an awaited
// expression twice.
engine::Task<void> DocumentQueue::run(std::shared_ptr<Tails> tails, std::string document, Operation operation) {
  // The gate only ever succeeds, so the next operation waits on it without seeing our failure.
  engine::TaskCompletionSource<void> finished;
  engine::Task<void> previous;
  if (auto it = tails->find(document); it != tails->end()) previous = it->second;
  (*tails)[document] = finished.GetTask();
  if (previous.state() && !previous.IsDone()) co_await previous;

  std::exception_ptr error;
  try {
    engine::Task<void> running = operation();
    co_await running;
  } catch (...) {
    error = std::current_exception();
  }

  if (auto it = tails->find(document); it != tails->end() && it->second.state() == finished.GetTask().state()) {
    tails->erase(it);
  }
  finished.SetResult();
  if (error) std::rethrow_exception(error);
}

}  // namespace Velmora
