#pragma once

#include <memory>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/DynamicCastCache.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/TimeState.h"

namespace engine {

// One running engine: the clocks, the objects, routines, tasks, delayed calls, scenes and the
// facilities that take part in the frame. The runners and the tests each make one.
class Engine {
 public:
  static constexpr double k_MaxFrameTime = 0.25;  // a longer frame (a stall) is cut to this
  static constexpr int k_MaxStepsPerFrame = 16;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame of the loop, given the real time it took.
  void Frame(double realDeltaTime);
  int physicsStepsLastFrame() const { return stepsLastFrame_; }

  TimeState& time() { return time_; }
  ObjectStore& objects() { return objects_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayed() { return delayed_; }
  TaskScheduler& tasks() { return tasks_; }
  SceneManager& scenes() { return scenes_; }

  // Facilities join and leave the frame here; they stay owned by the engine.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system);
  template <class T>
  T* GetSystem() const;

  // Engine-internal: a scene's objects exist (before the scene-loaded notification).
  void notifySceneLoaded();

 private:
  void physicsSteps();
  void sortSystems();

  TimeState time_;
  TaskScheduler tasks_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  ObjectStore objects_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  int stepsLastFrame_ = 0;
  Engine* previous_ = nullptr;
};

template <class T>
T& Engine::AddSystem(std::unique_ptr<T> system) {
  T& ref = *system;
  systems_.push_back(std::move(system));
  sortSystems();
  return ref;
}

template <class T>
T* Engine::GetSystem() const {
  for (const auto& s : systems_) {
    if (auto* typed = DynamicCastCache::Cast<T>(s.get())) return typed;
  }
  return nullptr;
}

}  // namespace engine
