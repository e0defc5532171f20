#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/DynamicCastCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeSlot.h"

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

  // Every component that is a T, in hierarchy order (objects as ForEachObject visits them, then
  // each object's components in order), those of inactive objects and those being destroyed
  // included. The list is kept until objects or components come or go or the order changes, so
  // a per-frame search casts nothing. visit returns true to stop; it must not change the
  // hierarchy (add, destroy or move objects or components).
  template <class T, class Visit>
  void ForEachComponentOfType(Visit&& visit) const;
  // Changes whenever objects or components come or go or the hierarchy's order changes.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // Internal to the engine: called by GameObject.
  void onAttached(GameObject& object, Component& component);
  void onActiveChanged(GameObject& object, bool wasActive);
  void onComponentEnabledChanged(Component& component);
  void onRootChanged(GameObject& object);
  void onSiblingOrderChanged() { ++hierarchyVersion_; }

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
  bool startsMayRun_ = true;  // something changed that may let a waiting component start
  // ForEachObject's snapshots, one per depth of walks in progress, each with the hierarchy
  // version it was taken at.
  struct Walk {
    std::vector<GameObject*> order;
    std::uint64_t version = 0;
  };
  mutable std::vector<std::unique_ptr<Walk>> walks_;
  mutable std::size_t walkDepth_ = 0;
  std::uint64_t hierarchyVersion_ = 1;
  // ForEachComponentOfType's lists by type: pointers already cast to the type.
  struct TypeList {
    std::vector<void*> items;
    std::uint64_t version = 0;
  };
  // By type slot; each list stays where it is while the table grows (a visit may search for
  // another type).
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;
  TypeList& typeList(std::size_t slot) const {
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    if (!typeLists_[slot]) typeLists_[slot] = std::make_unique<TypeList>();
    return *typeLists_[slot];
  }
};

template <class T, class Visit>
void ObjectStore::ForEachComponentOfType(Visit&& visit) const {
  TypeList& list = typeList(TypeSlot::Of<T>());
  if (list.version != hierarchyVersion_) {
    list.items.clear();
    std::vector<void*>* items = &list.items;
    ForEachObject([items](GameObject& g) {
      for (const auto& c : g.components()) {
        if (auto* typed = DynamicCastCache::Cast<T>(c.get())) items->push_back(typed);
      }
    });
    list.version = hierarchyVersion_;
  }
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (visit(static_cast<T*>(list.items[i]))) return;
  }
}

}  // namespace engine
