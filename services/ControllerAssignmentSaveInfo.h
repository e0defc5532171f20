#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Guid.h"

namespace Velmora {

// Which keyboard, mouse and joysticks each input player held, as the input-map store keeps it
// between runs. Entries read from a document may be missing (null), so every walk skips them.
class ControllerAssignmentSaveInfo {
 public:
  class JoystickInfo {
   public:
    engine::Guid instanceGuid;  // the device instance, which may change between boots
    std::string hardwareIdentifier;
    int id = 0;  // the joystick's id when it was saved
  };

  class PlayerInfo {
   public:
    int id = 0;
    bool hasKeyboard = false;
    bool hasMouse = false;
    std::optional<std::vector<std::optional<JoystickInfo>>> joysticks;

    int joystickCount() const { return joysticks ? static_cast<int>(joysticks->size()) : 0; }
    int IndexOfJoystick(int joystickId) const;
    bool ContainsJoystick(int joystickId) const { return IndexOfJoystick(joystickId) != -1; }
  };

  ControllerAssignmentSaveInfo() = default;
  // Room for this many players, each entry still empty.
  explicit ControllerAssignmentSaveInfo(int playerCount);

  std::optional<std::vector<std::optional<PlayerInfo>>> players;

  int playerCount() const { return players ? static_cast<int>(players->size()) : 0; }
  int IndexOfPlayer(int playerId) const;
  bool ContainsPlayer(int playerId) const { return IndexOfPlayer(playerId) != -1; }
  // The entry of that player, or nullptr.
  const PlayerInfo* FindPlayer(int playerId) const;

  std::string ToJson() const;
  // None when the text is not a JSON object; fields of the wrong type read as absent.
  static std::optional<ControllerAssignmentSaveInfo> FromJson(std::string_view text);
};

}  // namespace Velmora
