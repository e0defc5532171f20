#pragma once

#include <memory>

#include "engine/input/ControllerIdentifier.h"
#include "engine/input/ControllerStatusChangedEventArgs.h"
#include "engine/input/ControllerType.h"

namespace engine {

class ControllerMap;

// The store the game plugs in to keep what the player changed. The input system calls the
// event hooks; the game calls Save and Load.
class UserDataStore {
 public:
  virtual ~UserDataStore() = default;

  // Returns how many items were loaded.
  virtual int Load() = 0;
  virtual void LoadControllerData(int playerId, ControllerType controllerType, int controllerId) = 0;
  virtual void LoadControllerData(ControllerType controllerType, int controllerId) = 0;
  virtual void LoadPlayerData(int playerId) = 0;
  virtual void LoadInputBehavior(int playerId, int behaviorId) = 0;
  virtual void Save() = 0;
  virtual void SaveControllerData(int playerId, ControllerType controllerType, int controllerId) = 0;
  virtual void SaveControllerData(ControllerType controllerType, int controllerId) = 0;
  virtual void SavePlayerData(int playerId) = 0;
  virtual void SaveInputBehavior(int playerId, int behaviorId) = 0;
  virtual void SaveControllerMap(int playerId, const ControllerMap& map) = 0;
  virtual std::unique_ptr<ControllerMap> LoadControllerMap(int playerId, const ControllerIdentifier& controller, int categoryId,
                                                           int layoutId) = 0;

  // When the input system starts (or the store is plugged in after it started).
  virtual void OnInitialize() = 0;
  virtual void OnControllerConnected(const ControllerStatusChangedEventArgs& args) = 0;
  virtual void OnControllerDisconnected(const ControllerStatusChangedEventArgs& args) = 0;
  // Raised while the controller is still connected and assigned.
  virtual void OnControllerPreDisconnect(const ControllerStatusChangedEventArgs& args) = 0;
};

}  // namespace engine
