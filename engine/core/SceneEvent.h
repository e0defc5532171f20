#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldIO.h"
#include "engine/core/SceneEventListener.h"

namespace engine {

// An event wired in the scene: authored listeners call registered operations on their targets
// (setting an object active and a component enabled are built in), then runtime listeners run.
class SceneEvent {
 public:
  void Invoke(bool value = false) const;
  Event<bool>::Id AddListener(std::function<void(bool)> fn) { return runtime_.Subscribe(std::move(fn)); }
  void RemoveListener(Event<bool>::Id id) { runtime_.Unsubscribe(id); }
  void RemoveAllListeners() { runtime_.Clear(); }
  // Authored and runtime listeners together.
  int GetListenerNumber() const { return static_cast<int>(listeners.size() + runtime_.size()); }

  std::vector<SceneEventListener> listeners;

 private:
  mutable Event<bool> runtime_;
};

template <>
struct FieldCodec<SceneEvent> {
  static void Read(FieldIO& io, const nlohmann::json& j, SceneEvent& v, const std::string& where);
  static void Write(FieldIO& io, nlohmann::json& j, const SceneEvent& v);
};

}  // namespace engine
