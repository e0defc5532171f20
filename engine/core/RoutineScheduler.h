#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
struct TimeState;

// Runs every routine: resumes them when their wait is over and stops them with their host.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component& owner);
  void StopAllOn(const GameObject& host);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t count() const;

  // Timed waits, next-frame waits and conditions (after the frame updates).
  void ResumeFrame();
  // End-of-frame waits (after drawing).
  void ResumeEndOfFrame();

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::coroutine_handle<Routine::promise_type> handle;
    const Component* owner = nullptr;
    const GameObject* host = nullptr;
    std::uint64_t suspendFrame = 0;
    std::uint64_t endOfFramePass = 0;
    bool running = false;
    bool finished = false;
  };
  bool ready(const Entry& e, bool endOfFramePhase) const;
  void resume(std::size_t index);
  void finish(Entry& e);
  void stopEntry(Entry& e);
  void compact();

  const TimeState& time_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t endOfFramePasses_ = 0;
  int iterating_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
