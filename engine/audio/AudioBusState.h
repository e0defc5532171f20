#pragma once

#include <string>

namespace engine {

class AudioSystem;

// A bus inside the runtime; Bus handles point here.
struct AudioBusState {
  AudioSystem* system = nullptr;
  std::string path;
  AudioBusState* parent = nullptr;  // none for the master bus
  bool paused = false;
};

}  // namespace engine
