#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace Velmora {

// Runs the operations on one document one after another, in call order, so a later write can
// never be overtaken by an earlier one and a read never meets a write halfway. Operations on
// different documents run side by side. Main thread only.
class DocumentQueue {
 public:
  using Operation = std::function<engine::Task<void>()>;

  DocumentQueue();

  // Starts the operation once every earlier one on the document has finished, failed or not.
  // The task is the operation's own outcome.
  engine::Task<void> Run(std::string document, Operation operation);
  bool IsBusy(const std::string& document) const;

 private:
  // The last operation queued per document; an entry goes when its operation ends the queue.
  using Tails = std::map<std::string, engine::Task<void>>;
  static engine::Task<void> run(std::shared_ptr<Tails> tails, std::string document, Operation operation);

  std::shared_ptr<Tails> tails_;
};

}  // namespace Velmora
