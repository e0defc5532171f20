/*
 * Owns the game objects and drives their components through creation, start, updates and
 * destruction. An attached component gets Awake and OnEnable at once, or at the end of the
 * outermost batch; RunStarts later calls Start, and the update passes skip whatever hasn't
 * started. Destruction has two steps: RequestDestroy flags and queues, then FlushDestroys runs the
 * last callbacks and frees the memory. The frame lists hold raw pointers, so a flush belongs
 * between passes, not inside one. hierarchyVersion_ tells ForEachObject when its cached order is
 * stale.
 */
#include "engine/core/ObjectStore.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SafeCall.h"

namespace engine {
namespace {

// Parent before children, depth first; this sets both the visiting order and the order in which a
// subtree's destroy callbacks run.
void collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) collectSubtree(child->gameObject(), out);
}

}  // namespace

ObjectStore::ObjectStore(RoutineScheduler& routines, DelayedCalls& delayed) : routines_(routines), delayed_(delayed) {}

// Destroy callbacks still run here and the teardown uses routines_ and delayed_, so both must
// outlive the store.
ObjectStore::~ObjectStore() { DestroyAll(); }

GameObject* ObjectStore::Create(std::string name, GameObject* parent) {
  auto made = std::unique_ptr<GameObject>(new GameObject(*this));
  GameObject* object = made.get();
  object->name = std::move(name);
  object->sceneGeneration_ = sceneGeneration_;
  object->created_ = batchDepth_ == 0;
  object->storeIndex_ = objects_.size();
  objects_.push_back(std::move(made));
  roots_.push_back(object);
  ++hierarchyVersion_;
  if (parent) object->transform_.SetParent(&parent->transform_, false);
  return object;
}

void ObjectStore::BeginBatch() { ++batchDepth_; }

void ObjectStore::EndBatch() {
  // With two BeginBatch calls open, the first EndBatch takes the depth from 2 to 1 and leaves
  // batch_ alone.
  if (--batchDepth_ > 0) return;
  std::vector<Component*> made;
  made.swap(batch_);
  // Done for the owners before the callbacks start, so a component that an Awake adds to one of
  // them is awoken at once instead of joining batch_.
  for (Component* c : made) c->owner_->created_ = true;
  // Creation then enable, one component after the other, as objects come in the document.
  for (Component* c : made) {
    if (c->dead_) continue;
    awaken(*c);
    enableIfActive(*c);
  }
}

void ObjectStore::onAttached(GameObject& object, Component& c) {
  ++hierarchyVersion_;
  c.sequence_ = nextSequence_++;
  pendingStart_.push_back(&c);
  startsMayRun_ = true;
  if (c.callbacks_ & k_CallbackUpdate) updates_.push_back(&c);
  if (c.callbacks_ & k_CallbackLateUpdate) lateUpdates_.push_back(&c);
  if (c.callbacks_ & k_CallbackFixedUpdate) {
    fixedPending_.push_back(&c);
  }
  if (!object.created_) {
    batch_.push_back(&c);
    return;
  }
  awaken(c);
  enableIfActive(c);
}

// Doesn't ask whether the object is active: a component on an inactive object gets Awake now, and
// OnEnable when onActiveChanged turns it on.
void ObjectStore::awaken(Component& c) {
  if (c.awoken_ || c.destroyRequested_) return;
  c.awoken_ = true;
  startsMayRun_ = true;
  SafeCall(c.owner_, "Awake", [&] { c.Awake(); });
}

void ObjectStore::enableIfActive(Component& c) {
  if (!c.awoken_ || c.enableCalled_ || c.destroyRequested_ || !c.isActiveAndEnabled()) return;
  // enableCalled_ pairs the callbacks: OnEnable can't repeat without a disable between, and
  // disable does nothing if OnEnable wasn't called. It changes before the callback, so a callback
  // that toggles the component sees the current state.
  c.enableCalled_ = true;
  SafeCall(c.owner_, "OnEnable", [&] { c.OnEnable(); });
}

void ObjectStore::disable(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  SafeCall(c.owner_, "OnDisable", [&] { c.OnDisable(); });
}

void ObjectStore::onComponentEnabledChanged(Component& c) {
  startsMayRun_ = true;
  if (c.enabled_) {
    enableIfActive(c);
  } else {
    disable(c);
  }
}

void ObjectStore::onActiveChanged(GameObject& object, bool wasActive) {
  bool parentActive = !object.transform_.parent() || object.transform_.parent()->gameObject().activeInHierarchy_;
  bool nowActive = parentActive && object.activeSelf_;
  // Switching on a child of an inactive parent ends here: nowActive stays false, so no callbacks
  // run. In the recursion below, a child that is switched off itself stops the walk the same way.
  if (nowActive == wasActive && object.activeInHierarchy_ == nowActive) return;
  object.activeInHierarchy_ = nowActive;
  startsMayRun_ = true;
  if (!nowActive) routines_.StopAllOn(object);
  for (const auto& c : object.components_) {
    if (nowActive) {
      enableIfActive(*c);
    } else {
      disable(*c);
    }
  }
  for (Transform* child : object.transform_.children()) {
    GameObject& g = child->gameObject();
    onActiveChanged(g, g.activeInHierarchy_);
  }
}

void ObjectStore::onRootChanged(GameObject& object) {
  ++hierarchyVersion_;
  bool isRoot = object.transform_.parent() == nullptr;
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  if (isRoot && it == roots_.end()) roots_.push_back(&object);
  if (!isRoot && it != roots_.end()) roots_.erase(it);
  onActiveChanged(object, object.activeInHierarchy_);
}

void ObjectStore::MarkPersistent(GameObject& object) {
  // Goes up to the root because DestroySceneObjects tests roots only; a flag on a child alone
  // wouldn't keep it.
  GameObject* root = &object.transform_.root().gameObject();
  std::vector<GameObject*> subtree;
  collectSubtree(*root, subtree);
  for (GameObject* g : subtree) g->persistent_ = true;
}

void ObjectStore::RequestDestroy(GameObject& object) {
  if (object.destroyRequested_) return;
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  for (GameObject* g : subtree) {
    g->destroyRequested_ = true;
    for (const auto& c : g->components_) c->destroyRequested_ = true;
    routines_.StopAllOn(*g);
  }
  // Just the top object is queued; destroyNow collects the subtree again, and so takes in children
  // attached meanwhile.
  destroyQueue_.push_back(&object);
}

void ObjectStore::RequestDestroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  routines_.StopAllOf(component);
  componentDestroyQueue_.push_back(&component);
}

void ObjectStore::destroyComponentNow(Component& c) {
  // A component can arrive twice, once from its own request and again with its object; dead_ makes
  // the second arrival do nothing.
  if (c.dead_) return;
  c.destroyRequested_ = true;
  disable(c);
  routines_.StopAllOf(c);
  delayed_.CancelAllOf(c);
  if (c.awoken_) SafeCall(c.owner_, "OnDestroy", [&] { c.OnDestroy(); });
  c.dead_ = true;
  listsDirty_ = true;
}

void ObjectStore::destroyNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  // Flags go on the whole subtree before its callbacks run, so an OnDestroy in the parent already
  // sees its children as doomed.
  for (GameObject* g : subtree) {
    g->destroyRequested_ = true;
    routines_.StopAllOn(*g);
  }
  for (GameObject* g : subtree) {
    for (const auto& c : g->components_) destroyComponentNow(*c);
  }
}

void ObjectStore::FlushDestroys() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  ++hierarchyVersion_;
  // Callbacks may ask for more destroys; those go in the same flush.
  std::vector<GameObject*> doomed;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : components) destroyComponentNow(*c);
    for (GameObject* g : objects) {
      destroyNow(*g);
      doomed.push_back(g);
    }
  }
  // Must come before the erase below: the lists hold raw pointers, and the test reads dead_
  // through them.
  compactLists();
  // Lone components go from their objects; whole objects from the store.
  for (const auto& object : objects_) {
    auto& list = object->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->dead_; }), list.end());
  }
  std::vector<GameObject*> all;
  for (GameObject* g : doomed) {
    if (std::find(all.begin(), all.end(), g) == all.end()) collectSubtree(*g, all);
  }
  for (GameObject* g : doomed) {
    // A surviving parent would otherwise keep a pointer to a freed transform.
    if (Transform* p = g->transform_.parent()) {
      auto& siblings = p->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &g->transform_), siblings.end());
      g->transform_.parent_ = nullptr;
    }
  }
  // A child requested before its parent gets in twice: doomed [child, parent] gives [child,
  // parent, child]. Sorting lets unique drop the repeat and lets binary_search filter roots_.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                              [&](GameObject* g) { return std::binary_search(all.begin(), all.end(), g); }),
               roots_.end());
  // Swap-and-pop from the back so indices of the survivors stay right.
  std::vector<std::size_t> indices;
  indices.reserve(all.size());
  for (GameObject* g : all) indices.push_back(g->storeIndex_);
  // Largest index first, so the back element is either the doomed one or a survivor. With five
  // objects and 1 and 3 doomed, object 4 moves into slot 3, then from there into slot 1, leaving
  // 0, 4, 2.
  std::sort(indices.begin(), indices.end(), std::greater<>());
  for (std::size_t index : indices) {
    if (index != objects_.size() - 1) {
      std::swap(objects_[index], objects_.back());
      objects_[index]->storeIndex_ = index;
    }
    objects_.pop_back();
  }
  // Again once they are gone: a walk made by a destroy callback saw them still there.
  ++hierarchyVersion_;
}

void ObjectStore::compactLists() {
  if (!listsDirty_) return;
  auto dead = [](Component* c) { return c->dead_; };
  for (auto* list : {&pendingStart_, &updates_, &lateUpdates_, &fixedUpdates_, &fixedPending_, &batch_}) {
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  }
  listsDirty_ = false;
}

void ObjectStore::DestroySceneObjects() {
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    if (!root->persistent_) RequestDestroy(*root);
  }
  FlushDestroys();
}

void ObjectStore::DestroyAll() {
  for (GameObject* root : std::vector<GameObject*>(roots_)) RequestDestroy(*root);
  FlushDestroys();
}

void ObjectStore::RunStarts() {
  // The components left waiting by the last pass can only be started after one is awoken,
  // enabled or activated, or a new one comes: until then a pass would start none of them.
  if (pendingStart_.empty() || !startsMayRun_) return;
  // Cleared before the pass, so an enable or attach made by a Start sets it again for the next
  // one.
  startsMayRun_ = false;
  bool startedAny = false;
  // Disabled components wait here frame after frame, so the lists keep their room; a start
  // pass begun inside another (a Start that runs one) uses lists of its own.
  std::vector<Component*> ownList;
  std::vector<Component*> ownWaiting;
  const bool nested = runningStarts_;
  std::vector<Component*>& list = nested ? ownList : startList_;
  std::vector<Component*>& waiting = nested ? ownWaiting : startWaiting_;
  runningStarts_ = true;
  struct Running {
    bool& flag;
    bool was;
    ~Running() { flag = was; }
  } running{runningStarts_, nested};
  list.clear();
  waiting.clear();
  // Take [A, B] with A disabled and B's Start adding C: A goes to waiting, C to the emptied
  // pendingStart_, and the next pass sees [A, C].
  list.swap(pendingStart_);
  for (Component* c : list) {
    if (c->dead_ || c->destroyRequested_ || c->started_) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      waiting.push_back(c);
      continue;
    }
    c->started_ = true;
    startedAny = true;
    SafeCall(c->owner_, "Start", [&] { c->Start(); });
  }
  // Components added by a Start wait behind the ones that were already waiting.
  waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(waiting);
  waiting.clear();
  list.clear();
  if (startedAny) startsMayRun_ = true;
}

void ObjectStore::RunUpdates() {
  // The count is fixed up front: components attached during the pass land past n and wait for the
  // next one. Indexing is needed because that push_back can move the storage an iterator would
  // point into.
  const std::size_t n = updates_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updates_[i];
    if (c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled()) SafeCall(c->owner_, "Update", [&] { c->Update(); });
  }
}

void ObjectStore::RunLateUpdates() {
  const std::size_t n = lateUpdates_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = lateUpdates_[i];
    if (c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled()) {
      SafeCall(c->owner_, "LateUpdate", [&] { c->LateUpdate(); });
    }
  }
}

void ObjectStore::RunFixedUpdates() {
  // Components made since the last pass join here, so the list never reorders under a pass.
  if (!fixedPending_.empty()) {
    fixedUpdates_.insert(fixedUpdates_.end(), fixedPending_.begin(), fixedPending_.end());
    fixedPending_.clear();
    // Lower executionOrder_ first, attach order among equals: orders 10, 0, 0 with sequences 1, 2,
    // 3 run as 2, 3, 1.
    std::stable_sort(fixedUpdates_.begin(), fixedUpdates_.end(), [](const Component* a, const Component* b) {
      return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_ : a->sequence_ < b->sequence_;
    });
  }
  const std::size_t n = fixedUpdates_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = fixedUpdates_[i];
    if (c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled()) {
      SafeCall(c->owner_, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
  }
}

void ObjectStore::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  // A visit may walk again (to look an object up) or change the hierarchy, so each depth of
  // walking visits its own snapshot, and the snapshots keep their room from frame to frame.
  if (walkDepth_ == walks_.size()) walks_.push_back(std::make_unique<Walk>());
  // Each Walk sits behind its own pointer, so a nested visit that grows walks_ doesn't move the
  // one in use here.
  Walk& walk = *walks_[walkDepth_];
  std::vector<GameObject*>& order = walk.order;
  struct Depth {
    std::size_t& depth;
    explicit Depth(std::size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  } depth(walkDepth_);
  if (walk.version != hierarchyVersion_) {
    order.clear();
    for (GameObject* root : roots_) collectSubtree(*root, order);
    walk.version = hierarchyVersion_;
  }
  for (GameObject* g : order) visit(*g);
}

}  // namespace engine
