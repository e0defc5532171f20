#pragma once

#include <string_view>

#include "engine/audio/Bus.h"
#include "engine/audio/EventInstance.h"
#include "engine/audio/VCA.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// What game code calls to make sound: the running engine's audio runtime by path. With no
// runtime installed every call is silent and every handle invalid.
class Audio {
 public:
  static EventInstance CreateInstance(std::string_view path);
  // Created, started and released at once; it goes when it ends.
  static void PlayOneShot(std::string_view path, Vector3 position = {});
  static void PlayOneShotAttached(std::string_view path, GameObject& object);
  static Bus GetBus(std::string_view path);
  static VCA GetVCA(std::string_view path);
  static void SetParameterByName(std::string_view name, float value, bool ignoreSeekSpeed = false);
  static float GetParameterByName(std::string_view name);
};

}  // namespace engine
