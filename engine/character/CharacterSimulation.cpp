/*
 * Keeps the joined actors and platforms in static lists and runs their step in separate phases.
 * Step walks copies of the lists but asks Joined about an entry before using it, so one that
 * leaves midway is skipped and one that joins waits for the next step. The phase order matters:
 * the moves requested by platforms and behaviours are applied before any actor is simulated
 * against the new poses.
 */
#include "engine/character/CharacterSimulation.h"

#include <algorithm>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterBehaviour.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterSimulation);

// Built on first use, so registering does not depend on the order of static initialisation.
std::vector<Ref<CharacterActor>>& CharacterSimulation::actors() {
  static std::vector<Ref<CharacterActor>> list;
  return list;
}

std::vector<Ref<KinematicPlatform>>& CharacterSimulation::platforms() {
  static std::vector<Ref<KinematicPlatform>> list;
  return list;
}

template <class T>
static void AddOnce(std::vector<Ref<T>>& list, T& item) {
  // Dead references are dropped on each join. Joining twice keeps the single entry at its old
  // place in the order.
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  for (const auto& r : list) {
    if (r.get() == &item) return;
  }
  list.emplace_back(&item);
}

template <class T>
static void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

void CharacterSimulation::Register(CharacterActor& actor) { AddOnce(actors(), actor); }
void CharacterSimulation::Unregister(CharacterActor& actor) { RemoveFrom(actors(), actor); }
void CharacterSimulation::Register(KinematicPlatform& platform) { AddOnce(platforms(), platform); }
void CharacterSimulation::Unregister(KinematicPlatform& platform) { RemoveFrom(platforms(), platform); }

// Returns a fresh list of raw pointers, so the caller can walk it while platforms join or leave;
// the pointers do not keep their platforms alive.
std::vector<KinematicPlatform*> CharacterSimulation::Platforms() {
  std::vector<KinematicPlatform*> out;
  for (const auto& r : platforms()) {
    if (r) out.push_back(r.get());
  }
  return out;
}

std::vector<CharacterActor*> CharacterSimulation::Actors() {
  std::vector<CharacterActor*> out;
  for (const auto& r : actors()) {
    if (r) out.push_back(r.get());
  }
  return out;
}

namespace {
// Still registered and alive: one disabled earlier in this step is skipped.
template <class T>
T* Joined(const std::vector<Ref<T>>& list, const Ref<T>& item) {
  T* raw = item.get();
  // Tested first, because a null pointer would match a dead entry in the list.
  if (!raw) return nullptr;
  const bool found = std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == raw; });
  return found ? raw : nullptr;
}
}  // namespace

void CharacterSimulation::Step(float dt) {
  // Snapshots: joining or leaving during the step changes the lists, not this walk.
  std::vector<Ref<KinematicPlatform>>& stepPlatforms = stepPlatforms_;
  std::vector<Ref<CharacterActor>>& stepActors = stepActors_;
  stepPlatforms.assign(platforms().begin(), platforms().end());
  stepActors.assign(actors().begin(), actors().end());

  for (const auto& ref : stepPlatforms) {
    // Cleared for all before any update runs: a platform that leaves before applyMove then keeps
    // false, not the last step's value.
    if (KinematicPlatform* p = Joined(platforms(), ref)) p->moved_ = false;
  }
  for (const auto& ref : stepPlatforms) {
    if (KinematicPlatform* p = Joined(platforms(), ref)) p->UpdateKinematicActor(dt);
  }
  for (const auto& ref : stepActors) {
    CharacterActor* a = Joined(actors(), ref);
    if (!a) continue;
    a->bindBehaviour();
    CharacterBehaviour* behaviour = a->behaviour();
    // Joined is asked again after bindBehaviour, so an actor that has left since the first test
    // does not run its behaviour.
    if (behaviour && behaviour->isActiveAndEnabled() && Joined(actors(), ref)) behaviour->UpdateBehaviour(dt);
  }
  std::vector<KinematicPlatform*>& moved = movedPlatforms_;
  moved.clear();
  for (const auto& ref : stepPlatforms) {
    KinematicPlatform* p = Joined(platforms(), ref);
    if (!p) continue;
    // Applied only after the behaviours ran, so a MovePosition call made by one still takes effect
    // in this step.
    p->applyMove();
    if (p->moved_) moved.push_back(p);
  }
  for (const auto& ref : stepActors) {
    if (CharacterActor* a = Joined(actors(), ref)) a->simulate(dt, moved);
  }
  // Emptied so that no reference outlives the step.
  stepPlatforms.clear();
  stepActors.clear();
  moved.clear();
}

}  // namespace engine
