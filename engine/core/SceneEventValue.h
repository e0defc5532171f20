#pragma once

#include <string>
#include <variant>

namespace engine {

class GameObject;

// The argument a scene event hands to the operation it calls.
using SceneEventValue = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;

}  // namespace engine
