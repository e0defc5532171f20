#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class RoutineScheduler;
class DelayedCalls;

// Owns every game object, runs their lifecycle callbacks and keeps the per-frame call lists.
class ObjectStore {
 public:
  ObjectStore(RoutineScheduler& routines, DelayedCalls& delayed);
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  // A new empty object. Its creation callbacks run as components are added unless the object
  // is part of a batch being built (BeginBatch/EndBatch), where they run together at the end.
  GameObject* Create(std::string name, GameObject* parent = nullptr);
  void BeginBatch();
  // Runs creation, then enable, for every component made since BeginBatch, in order.
  void EndBatch();

  void RequestDestroy(GameObject& object);
  void RequestDestroy(Component& component);
  // Destroys everything requested so far (end of frame).
  void FlushDestroys();
  // Destroys every object not marked persistent at once (scene unload), with callbacks.
  void DestroySceneObjects();
  void DestroyAll();
  void MarkPersistent(GameObject& object);

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();

  // Root objects in creation order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }
  std::uint64_t sceneGeneration() const { return sceneGeneration_; }
  void NextSceneGeneration() { ++sceneGeneration_; }

  // Depth-first over the hierarchy from the roots, in sibling order.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;

  // Internal to the engine: called by GameObject.
  void onAttached(GameObject& object, Component& component);
  void onActiveChanged(GameObject& object, bool wasActive);
  void onComponentEnabledChanged(Component& component);
  void onRootChanged(GameObject& object);

 private:
  void awaken(Component& c);
  void enableIfActive(Component& c);
  void disable(Component& c);
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& component);
  void compactLists();

  RoutineScheduler& routines_;
  DelayedCalls& delayed_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::vector<Component*> fixedUpdates_;  // kept sorted by (execution order, sequence)
  std::vector<Component*> fixedPending_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Component*> batch_;
  int batchDepth_ = 0;
  bool listsDirty_ = false;
  std::uint64_t nextSequence_ = 1;
  std::uint64_t sceneGeneration_ = 1;
  // RunStarts' lists, reused.
  std::vector<Component*> startList_;
  std::vector<Component*> startWaiting_;
  bool runningStarts_ = false;
  // ForEachObject's snapshots, one per depth of walks in progress.
  mutable std::vector<std::unique_ptr<std::vector<GameObject*>>> walks_;
  mutable std::size_t walkDepth_ = 0;
};

}  // namespace engine
