#pragma once

#include <vector>

#include "engine/input/ControllerIdentifier.h"

namespace engine {

class ControllerMap;
class InputBehavior;

// What a player has to store: its maps, each with its controller, and its behaviours.
struct PlayerSaveData {
  struct MapEntry {
    ControllerIdentifier controller;
    const ControllerMap* map = nullptr;
  };
  std::vector<MapEntry> controllerMaps;
  std::vector<InputBehavior*> inputBehaviors;
};

}  // namespace engine
