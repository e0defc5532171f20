#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/ActionReading.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/InputBehavior.h"
#include "engine/input/PlayerSaveData.h"

namespace engine {

class Controller;
class InputSystem;
class Joystick;

// One input player: the controllers it holds, their maps, and the actions they drive.
//
// Reads inside a physics step see the step's view: a press or release seen in a frame since
// the last step is held until a step has read it, "down" and "up" are true for exactly one
// step, and the previous value is the one of the previous step. Reads outside a step see the
// frame's view (previous value and edges of the previous frame).
class InputPlayer {
 public:
  InputPlayer(InputSystem& system, int id, std::string name);
  InputPlayer(const InputPlayer&) = delete;
  InputPlayer& operator=(const InputPlayer&) = delete;
  ~InputPlayer();

  int id() const { return id_; }
  const std::string& name() const { return name_; }

  float GetAxis(int actionId) const;
  float GetAxisPrev(int actionId) const;
  bool GetButton(int actionId) const;
  bool GetButtonDown(int actionId) const;
  bool GetButtonUp(int actionId) const;
  float GetAxis(std::string_view actionName) const;
  bool GetButton(std::string_view actionName) const;
  bool GetButtonDown(std::string_view actionName) const;

  // Controllers.
  bool hasKeyboard() const { return hasKeyboard_; }
  bool hasMouse() const { return hasMouse_; }
  void SetHasKeyboard(bool value);
  void SetHasMouse(bool value);
  const std::vector<Joystick*>& joysticks() const { return joysticks_; }
  int joystickCount() const { return static_cast<int>(joysticks_.size()); }
  const std::vector<Controller*>& customControllers() const { return customControllers_; }
  // Keyboard, mouse, then joysticks and custom controllers in the order they were added.
  std::vector<Controller*> controllers() const;
  bool ContainsController(ControllerType type, int controllerId) const;
  bool ContainsController(const Controller& controller) const;
  // Gives the player the controller (with default maps for what it lacks); optionally takes it
  // from others. A removed controller's maps are kept until it disconnects.
  void AddController(Controller& controller, bool removeFromOtherPlayers);
  bool RemoveController(Controller& controller);
  void ClearControllersOfType(ControllerType type);
  Controller* lastActiveController() const { return lastActive_; }
  Joystick* lastActiveJoystick() const { return lastActiveJoystick_; }
  Event<InputPlayer&, Controller&>& lastActiveControllerChanged() { return lastActiveChanged_; }

  // Maps.
  ControllerMap* GetMap(ControllerType type, int controllerId, int categoryId, int layoutId) const;
  std::vector<ControllerMap*> GetMaps(ControllerType type, int controllerId) const;
  std::vector<ControllerMap*> GetAllMaps(ControllerType type) const;
  std::vector<ControllerMap*> GetAllMaps() const;
  ControllerMap* FindMap(int mapId) const;
  // Adds the map for the controller, replacing one of the same category and layout.
  ControllerMap* AddMap(const Controller& controller, std::unique_ptr<ControllerMap> map);
  bool RemoveMap(ControllerType type, int controllerId, int categoryId, int layoutId);
  void ClearMaps(ControllerType type, int controllerId);
  void SetMapsEnabled(bool enabled, int categoryId);
  void SetMapsEnabled(bool enabled, ControllerType type, int categoryId);
  void SetAllMapsEnabled(bool enabled);
  // Replaces the maps of every held controller of this type with the configuration's defaults.
  void LoadDefaultMaps(ControllerType type);
  // Bindings of the action in the controller's maps (or all of the player's), with or without
  // the maps that are off, in binding id order.
  std::vector<ActionElementMap*> GetElementMapsWithAction(ControllerType type, int controllerId, int actionId,
                                                         bool skipDisabledMaps) const;
  std::vector<ActionElementMap*> GetElementMapsWithAction(int actionId, bool skipDisabledMaps) const;
  // Every binding of the controller's maps that the assignment would collide with.
  std::vector<ActionElementMap*> ElementAssignmentConflicts(ControllerType type, int controllerId,
                                                           const ElementAssignment& assignment) const;
  // The map layout manager: adds missing default maps and re-applies the categories switched.
  void ApplyMapLayouts();

  PlayerSaveData GetSaveData(bool userAssignableOnly);
  PlayerSaveData GetSaveData(ControllerType type, int controllerId, bool userAssignableOnly);

  std::vector<InputBehavior>& inputBehaviors() { return behaviors_; }
  InputBehavior* GetInputBehavior(int behaviorId);

  // Engine-internal.
  void sample();
  ActionReading readStep(int actionId) const;
  void endStep();
  void setReplayStep(const std::vector<ActionReading>* readings) { replay_ = readings; }
  void noteActive(Controller& controller);
  void forgetController(const Controller& controller);

 private:
  struct ActionState {
    float value = 0.0f;
    float previousFrameValue = 0.0f;
    float stepPreviousValue = 0.0f;
    bool held = false;
    bool previousFrameHeld = false;
    bool downLatched = false;
    bool upLatched = false;
    bool upAfterDown = false;
  };
  struct MapKey {
    ControllerType type;
    int controllerId;
    bool operator<(const MapKey& o) const {
      return type != o.type ? static_cast<int>(type) < static_cast<int>(o.type) : controllerId < o.controllerId;
    }
  };

  const ActionState* state(int actionId) const;
  ActionReading reading(int actionId) const;
  bool inStep() const;
  int actionIndex(int actionId) const;
  void loadDefaultMapsFor(const Controller& controller, bool replace);
  void applyCategoryState(ControllerMap& map) const;
  Controller* findHeld(ControllerType type, int controllerId) const;
  // Keyboard, mouse, joysticks, custom controllers: the order of controllers(), with no list.
  template <typename F>
  void forEachController(F&& f) const;

  InputSystem& system_;
  int id_;
  std::string name_;
  bool hasKeyboard_ = false;
  bool hasMouse_ = false;
  std::vector<Joystick*> joysticks_;
  std::vector<Controller*> customControllers_;
  std::map<MapKey, std::vector<std::unique_ptr<ControllerMap>>> maps_;
  std::map<int, bool> categoryEnabled_;  // categories switched on or off by the game
  std::vector<ActionState> states_;
  std::vector<float> sums_;  // sample()'s per-action totals, kept to be reused
  std::vector<InputBehavior> behaviors_;
  Controller* lastActive_ = nullptr;
  Joystick* lastActiveJoystick_ = nullptr;
  Event<InputPlayer&, Controller&> lastActiveChanged_;
  const std::vector<ActionReading>* replay_ = nullptr;
  mutable std::unordered_set<int> warnedActions_;
};

}  // namespace engine
