#pragma once

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/SceneEvent.h"

// The on/off signal that wires a level together: true means on, open, hooked or pressed; false
// means off, closed, released or reset. Receivers wired in the scene run first, in order, each
// with the signal or with the fixed value chosen in the scene; receivers added by code follow.
class SwitchEvent : public engine::SceneEvent {
 public:
  // Only the receivers wired in the scene; switches warn when there are none.
  int GetPersistentEventCount() const { return static_cast<int>(listeners.size()); }
};

namespace engine {

template <>
struct FieldCodec<SwitchEvent> {
  static void Read(FieldIO& io, const nlohmann::json& j, SwitchEvent& v, const std::string& where) {
    FieldCodec<SceneEvent>::Read(io, j, v, where);
  }
  static void Write(FieldIO& io, nlohmann::json& j, const SwitchEvent& v) {
    FieldCodec<SceneEvent>::Write(io, j, v);
  }
};

}  // namespace engine
