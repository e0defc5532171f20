/*
 * Defines the scene object that owns components and a transform, and the typed lookups over them.
 * AddComponent builds the component and passes it to attach, which takes ownership and lets the
 * store run its creation callbacks. Typed lookups scan components_ in attach order, leave out
 * components whose destruction was requested, and climb or descend through the transform. Activity
 * is kept twice: activeSelf_ is the object's own switch, while activeInHierarchy_ is the store's
 * result for the whole parent chain.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DynamicCastCache.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class ObjectStore;
struct ComponentType;

// A scene object: name, tag, layer, active flag, transform and components.
// Created and destroyed only through the engine (Object::Instantiate, CreateGameObject, Destroy).
class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view value) const { return tag == value; }
  bool persistent() const { return persistent_; }
  // True from the destroy request on; the object goes at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  template <class T, class... Args> T* AddComponent(Args&&... args);
  template <class T> T* GetComponent() const;
  template <class T> void GetComponents(std::vector<T*>& out) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  // By registered type name (the name scenes use), including derived types registered under it.
  Component* GetComponent(std::string_view typeName) const;
  // Unlike the typed lookups, this list still holds components that are waiting to be destroyed.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active object with this name, or a '/' path from a root object.
  static GameObject* Find(std::string_view nameOrPath);

  // Engine-internal: the scene loader adds the components it made from a registered type.
  Component* attachRegistered(std::unique_ptr<Component> component, const ComponentType& type);

 private:
  friend class ObjectStore;
  friend class Transform;
  friend class Component;
  explicit GameObject(ObjectStore& store) : store_(store), transform_(*this) {}
  Component* attach(std::unique_ptr<Component> component, const std::type_info& type, std::uint32_t callbacks,
                    int executionOrder);
  void onParentChanged();

  ObjectStore& store_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached by ObjectStore::onActiveChanged, which refreshes it down the subtree; it stays false
  // under an inactive parent even when activeSelf_ is true.
  bool activeInHierarchy_ = true;
  // Set on a whole tree by MarkPersistent; DestroySceneObjects reads it on roots.
  bool persistent_ = false;
  bool destroyRequested_ = false;
  bool created_ = false;  // creation callbacks have run (components added later get theirs at once)
  std::uint64_t sceneGeneration_ = 0;
  // Position in the store's objects_; FlushDestroys rewrites it when removing another object moves
  // this one.
  std::size_t storeIndex_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = made.get();
  int order = 0;
  // A component type may declare a static ExecutionOrder; without one it gets 0. RunFixedUpdates
  // runs lower values first.
  if constexpr (requires { T::ExecutionOrder; }) order = T::ExecutionOrder;
  attach(std::move(made), typeid(T), CallbacksOf<T>(), order);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyRequested_) continue;
    if (auto* typed = DynamicCastCache::Cast<T>(c.get())) return typed;
  }
  return nullptr;
}

// Appends to out and leaves what it already holds, which lets GetComponentsInChildren gather a
// subtree into one vector.
template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyRequested_) continue;
    if (auto* typed = DynamicCastCache::Cast<T>(c.get())) out.push_back(typed);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object cuts off its whole branch, which loses nothing because its descendants are
  // inactive too.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  // Own components come first, then children depth first: a match deep under the first child wins
  // over one directly on the second.
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_.children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object, so its own component wins over an ancestor's; active state isn't looked
  // at.
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

// These forwards need the complete GameObject. attach sets owner_ after construction, so a
// component's constructor has no owner to ask yet.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace engine
