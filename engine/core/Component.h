#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentCallbacks.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineHandle.h"

namespace engine {

class GameObject;
class Transform;
class FieldIO;
class Routine;
class Collider2D;
struct Collision2D;

// Behaviour attached to a game object. The engine calls the virtual callbacks; a type declares
// its authored fields once in Fields(), which the scene loader and template copies both use.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& TypeName() const { return typeName_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool destroyRequested() const { return destroyRequested_; }

  // Authored fields: visited for loading, for template copies and for saving scenes.
  virtual void Fields(FieldIO& io);

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  bool CompareTag(std::string_view tag) const;

  // Routines run on this component and stop when its object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls by name on scaled time; they die with this component.
  void Invoke(std::string name, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Lifecycle callbacks. Overrides stay public so the engine can see at compile time which ones
  // a type has.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}

  // Contact callbacks reach disabled components too; those that must not react check isActiveAndEnabled.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class ObjectStore;
  GameObject* owner_ = nullptr;
  std::string typeName_;
  std::uint32_t callbacks_ = k_CallbackNone;
  int executionOrder_ = 0;
  std::uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
  bool dead_ = false;  // callbacks done; memory goes once the call lists forget it
};

// The callbacks a type overrides, found at compile time from the member types.
template <class T>
constexpr std::uint32_t CallbacksOf() {
  std::uint32_t flags = k_CallbackNone;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= k_CallbackUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) flags |= k_CallbackLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) flags |= k_CallbackFixedUpdate;
  return flags;
}

}  // namespace engine
