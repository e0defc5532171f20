#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// One authored target of a scene event: an operation of a component type on an object, and the
// argument it gets (the event's own bool, nothing, or a fixed value).
struct SceneEventListener {
  enum class Argument { Dynamic, None, Bool, Int, Float, String, Object };

  Ref<GameObject> target;
  std::string component;  // a registered component type, or "GameObject"
  std::string operation;
  Argument argument = Argument::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  Ref<GameObject> objectValue;
};

}  // namespace engine
