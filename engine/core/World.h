#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {

// The scene-object operations game code calls: make, copy, destroy, keep across loads, find.
class World {
 public:
  static GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
  // Creation (and enable, when active) callbacks have run when these return.
  static GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
  static GameObject* Instantiate(const Template& source, Vector3 position, float rotation, GameObject* parent = nullptr);
  static GameObject* Instantiate(GameObject& original, GameObject* parent = nullptr);
  // Deferred to the end of the frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  static void DontDestroyOnLoad(GameObject* object);

  // Active objects only unless asked otherwise; in hierarchy order.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  // The same into a list of the caller's, emptied first, so that a per-frame search can reuse it.
  template <class T>
  static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Engine::Current().objects().template ForEachComponentOfType<T>([&](T* c) {
    if (c->destroyRequested()) return false;
    const GameObject& g = c->gameObject();
    if (g.destroyRequested() || (!includeInactive && !g.activeInHierarchy())) return false;
    found = c;
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> all;
  FindObjectsOfType<T>(all, includeInactive);
  return all;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
  out.clear();
  Engine::Current().objects().template ForEachComponentOfType<T>([&](T* c) {
    if (c->destroyRequested()) return false;
    const GameObject& g = c->gameObject();
    if (g.destroyRequested() || (!includeInactive && !g.activeInHierarchy())) return false;
    out.push_back(c);
    return false;
  });
}

}  // namespace engine
