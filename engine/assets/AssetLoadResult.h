#pragma once

#include <memory>
#include <string>

namespace engine {

// The outcome of a load by address: the asset, or a failed status with a description of what
// went wrong (the address and the reason), ready for the caller's own log line.
template <class T>
struct AssetLoadResult {
  enum class Status { Succeeded, Failed };

  Status status = Status::Failed;
  std::shared_ptr<T> asset;
  std::string description;

  bool Succeeded() const { return status == Status::Succeeded && asset != nullptr; }
};

}  // namespace engine
