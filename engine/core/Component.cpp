/*
 * Forwards a component's requests to the services that carry them out. Object state goes through
 * owner_, while routines and delayed calls go to the current Engine, keyed by this component so
 * that they can be stopped together.
 */
#include "engine/core/Component.h"

#include "engine/core/DelayedCalls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

// Needs owner_, which is still null while a constructor runs; Awake is the earliest callback for
// such work.
Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Changed before the store is told, so the store sees the new value. Setting the same value
  // again tells it nothing.
  enabled_ = value;
  owner_->store_.onComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::Fields(FieldIO&) {}

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

RoutineHandle Component::StartCoroutine(Routine routine) { return Engine::Current().routines().Start(*this, std::move(routine)); }
// The handle alone selects the routine; this component is not passed on.
void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Current().routines().StopAllOf(*this); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
  // The zero is the repeat period, which makes the call run once.
  Engine::Current().delayed().Add(*this, std::move(name), delaySeconds, 0.0f, std::move(call));
}
void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call) {
  // A zero period would fire every frame; the engine treats it as once.
  Engine::Current().delayed().Add(*this, std::move(name), delaySeconds, repeatSeconds, std::move(call));
}
void Component::CancelInvoke(std::string_view name) { Engine::Current().delayed().Cancel(*this, name); }
void Component::CancelInvoke() { Engine::Current().delayed().CancelAllOf(*this); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().delayed().IsPending(*this, name); }

}  // namespace engine
