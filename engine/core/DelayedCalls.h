#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct TimeState;

// Calls by name after a delay of scaled time, owned by a component and gone with it.
class DelayedCalls {
 public:
  explicit DelayedCalls(const TimeState& time) : time_(time) {}

  void Add(Component& owner, std::string name, float delay, float repeat, std::function<void()> call);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAllOf(const Component& owner);
  bool IsPending(const Component& owner, std::string_view name) const;
  // Runs the calls that are due (after the frame updates).
  void Run();

 private:
  struct Entry {
    const Component* owner;
    std::string name;
    double due;
    float repeat;  // 0: once
    std::function<void()> call;
    std::uint64_t addedFrame;
    bool cancelled = false;
  };
  const TimeState& time_;
  std::vector<Entry> entries_;
};

}  // namespace engine
