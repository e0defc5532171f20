/*
 * Changes a game object's own state, then hands the consequences to its object store, which works
 * out activity in the hierarchy and runs component callbacks. Both attach paths fill in the
 * component's bookkeeping before they notify the store, because the store reads it and may call
 * Awake straight away. Lookups by name go through the current engine's store.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectStore.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
  if (value < 0 || value > 31) {
    Log::Error("Layer " + std::to_string(value) + " is outside 0..31", this);
    return;
  }
  layer_ = value;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // The old state is read and activeSelf_ written before the call, since the store works out the
  // new state from activeSelf_ and the parent.
  bool was = activeInHierarchy_;
  activeSelf_ = value;
  store_.onActiveChanged(*this, was);
}

void GameObject::onParentChanged() { store_.onRootChanged(*this); }

Component* GameObject::attach(std::unique_ptr<Component> component, const std::type_info& type, std::uint32_t callbacks,
                              int executionOrder) {
  // An unregistered type still attaches; it just carries the type_info name.
  const ComponentType* registered = ComponentRegistry::Find(type);
  component->typeName_ = registered ? registered->name : std::string(type.name());
  component->callbacks_ = callbacks;
  component->executionOrder_ = executionOrder;
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  store_.onAttached(*this, *raw);
  return raw;
}

Component* GameObject::attachRegistered(std::unique_ptr<Component> component, const ComponentType& type) {
  component->typeName_ = type.name;
  component->callbacks_ = type.callbacks;
  component->executionOrder_ = type.executionOrder;
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  store_.onAttached(*this, *raw);
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type) return nullptr;
  for (const auto& c : components_) {
    if (!c->destroyRequested() && type->isInstance(*c)) return c.get();
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  auto& store = Engine::Current().objects();
  auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    // For "Arm/Hand/Ring" the head is "Arm" and Transform::Find gets "Hand/Ring". A matching root
    // without an active target doesn't end the search, so a second root called "Arm" is tried
    // next.
    std::string_view head = nameOrPath.substr(0, slash);
    for (GameObject* root : store.roots()) {
      if (root->name != head || !root->activeInHierarchy()) continue;
      if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1))) {
        if (t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  // The walk has no early exit, so !found keeps the first match in hierarchy order.
  store.ForEachObject([&](GameObject& g) {
    if (!found && g.activeInHierarchy() && !g.destroyRequested() && g.name == nameOrPath) found = &g;
  });
  return found;
}

}  // namespace engine
