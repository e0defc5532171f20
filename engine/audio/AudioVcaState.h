#pragma once

#include <string>
#include <vector>

namespace engine {

struct AudioBusState;

// A VCA inside the runtime: one volume factor over the buses it names (and what they hold).
struct AudioVcaState {
  std::string path;
  float volume = 1.0f;
  std::vector<AudioBusState*> buses;
};

}  // namespace engine
