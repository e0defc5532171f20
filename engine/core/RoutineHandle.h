#pragma once

#include <cstdint>

namespace engine {

// Names one started routine; 0 is none. Awaiting it from another routine waits for it to end.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
