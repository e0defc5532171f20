#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Sends a UI event to the handlers of one object, or to the nearest object up the hierarchy that
// has one. Handlers are components that are active and enabled; handlers found are held weakly so
// that one handler destroying another never calls into a dead one.
class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const GameObject* target) {
    if (!target || target->destroyRequested() || !target->activeInHierarchy()) return false;
    for (const auto& c : target->components()) {
      if (c->destroyRequested() || !c->enabled()) continue;
      if (dynamic_cast<H*>(c.get())) return true;
    }
    return false;
  }

  // Every handler of H on the target; true when there was one.
  template <class H, class F>
  static bool Execute(GameObject* target, F&& call) {
    if (!CanHandle<H>(target)) return false;
    std::vector<Ref<H>> handlers;
    for (const auto& c : target->components()) {
      if (c->destroyRequested() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get(), h);
    }
    for (const Ref<H>& h : handlers) {
      if (H* live = h.get()) call(*live);
    }
    return true;
  }

  // The first object from start upwards (start included) that handles H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* g = start; g;) {
      if (CanHandle<H>(g)) return g;
      Transform* p = g->transform().parent();
      g = p ? &p->gameObject() : nullptr;
    }
    return nullptr;
  }

  // Executes on the nearest handler from start upwards; returns it, or null when none handled.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* handler = GetEventHandler<H>(start);
    if (handler) Execute<H>(handler, call);
    return handler;
  }

  // Passes an event on from a component to the nearest ancestor that handles it, starting at
  // the parent: how widgets hand select, deselect and cancel to the screen that owns them.
  template <class H, class F>
  static GameObject* ExecuteUpwards(const GameObject& from, F&& call) {
    Transform* p = from.transform().parent();
    return p ? ExecuteHierarchy<H>(&p->gameObject(), call) : nullptr;
  }
};

}  // namespace engine
