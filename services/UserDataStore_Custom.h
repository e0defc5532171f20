/*
 * Declares an input data store whose public overrides load and save everything at once, one
 * player, one controller, one behaviour or one map, along with the builders for the text keys that
 * data is kept under. The overrides take plain ids, while many of the private helpers take an
 * engine::InputPlayer reference, so an id has to be turned into a player before those can run. The
 * map key builders take a key version and a duplicate index as arguments, so one map can be
 * addressed under an earlier key layout as well as the current one. The settings at the top of the
 * private part choose what is loaded; the fields at its end hold run-time state and the cached
 * action ids.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/input/ControllerIdentifier.h"
#include "engine/input/UserDataStore.h"
#include "services/ControllerAssignmentSaveInfo.h"
#include "services/JoystickAssignmentHistoryInfo.h"

namespace engine {
// Nothing below needs the size or the members of these types, so their headers stay out of this
// one; code that calls into them has to include the full definitions.
class Controller;
class InputPlayer;
class InputSystem;
class Joystick;
}  // namespace engine

namespace Velmora {

// Keeps what the player changed of the input (maps, behaviours, calibration, which controllers
// each player holds) in the stored preferences, one text per key under a configurable prefix.
// It sits on the input manager's object and plugs itself into the input system there.
class UserDataStore_Custom : public engine::Component, public engine::UserDataStore {
 public:
  // The version is part of what a map key is built from, so these numbers describe data that is
  // already stored: changing one would make existing texts unreachable.
  static constexpr int controllerMapPPKeyVersion_original = 0;
  static constexpr int controllerMapPPKeyVersion_includeDuplicateJoystickIndex = 1;
  static constexpr int controllerMapPPKeyVersion_supportDisconnectedControllers = 2;
  // Shares the value 2 with the constant before it, so a version number alone cannot tell the two
  // changes apart.
  static constexpr int controllerMapPPKeyVersion_includeFormatVersion = 2;
  // Equal to the highest version named above. A new key layout needs its own constant and a higher
  // number here, or texts of two layouts would claim the same version.
  static constexpr int controllerMapPPKeyVersion = 2;
  static constexpr std::string_view playerPrefsKeySuffix_controllerAssignments = "ControllerAssignments";
  static constexpr std::string_view logPrefix = "SaveControllerPrefs: ";

  // Settings.
  bool IsEnabled() const { return isEnabled; }
  // Only stores the flag: switching the store on or off through it loads and saves nothing by
  // itself. The same holds for the other setters here.
  void SetIsEnabled(bool value) { isEnabled = value; }
  bool LoadDataOnStart() const { return loadDataOnStart; }
  void SetLoadDataOnStart(bool value) { loadDataOnStart = value; }
  bool LoadJoystickAssignments() const { return loadJoystickAssignments; }
  void SetLoadJoystickAssignments(bool value) { loadJoystickAssignments = value; }
  bool LoadKeyboardAssignments() const { return loadKeyboardAssignments; }
  void SetLoadKeyboardAssignments(bool value) { loadKeyboardAssignments = value; }
  bool LoadMouseAssignments() const { return loadMouseAssignments; }
  void SetLoadMouseAssignments(bool value) { loadMouseAssignments = value; }
  const std::string& PlayerPrefsKeyPrefix() const { return playerPrefsKeyPrefix; }
  // Texts already stored under the former prefix are not moved by this call, so a prefix changed
  // after data was saved leaves that data behind under its old keys.
  void SetPlayerPrefsKeyPrefix(std::string value) { playerPrefsKeyPrefix = std::move(value); }
  bool loadControllerAssignments() const {
    return loadKeyboardAssignments || loadMouseAssignments || loadJoystickAssignments;
  }
  bool deferredJoystickAssignmentLoadPending() const { return deferredJoystickAssignmentLoadPending_; }
  bool wasJoystickEverDetected() const { return wasJoystickEverDetected_; }

  // Every action id of the configuration, in its order, and the same joined by ",".
  const std::vector<int>& allActionIds();
  const std::string& allActionIdsString();

  // The stored keys. A map key is empty (and a warning logged) for a controller type that has no
  // map kind.
  std::string ControllerAssignmentsKey() const;
  // The caller chooses keyVersion and duplicateIndex, which allows asking for the key of an
  // earlier version. Two controllers of the same model are told apart by the duplicate index, 0
  // for the first and 1 for the second.
  std::string ControllerMapKey(std::string_view playerName, const engine::ControllerIdentifier& controller,
                               int categoryId, int layoutId, int keyVersion, int duplicateIndex) const;
  // Takes the same arguments as ControllerMapKey, because the known action ids belong to one
  // particular stored map and have to be found by the same player, controller, category, layout
  // and version.
  std::string ControllerMapKnownActionIdsKey(std::string_view playerName, const engine::ControllerIdentifier& controller,
                                             int categoryId, int layoutId, int keyVersion, int duplicateIndex) const;
  std::string InputBehaviorKey(std::string_view playerName, int behaviorId) const;
  // Takes no player: calibration is kept per joystick, whoever holds it.
  std::string JoystickCalibrationMapKey(const engine::ControllerIdentifier& joystick) const;
  // Which of the player's controllers like this one (same model) it is: 0 for the first.
  int DuplicateIndex(const engine::InputPlayer& player, const engine::ControllerIdentifier& controller) const;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  // The input-mapping library's entry points.
  int Load() override;
  void LoadControllerData(int playerId, engine::ControllerType controllerType, int controllerId) override;
  void LoadControllerData(engine::ControllerType controllerType, int controllerId) override;
  void LoadPlayerData(int playerId) override;
  void LoadInputBehavior(int playerId, int behaviorId) override;
  void Save() override;
  void SaveControllerData(int playerId, engine::ControllerType controllerType, int controllerId) override;
  void SaveControllerData(engine::ControllerType controllerType, int controllerId) override;
  void SavePlayerData(int playerId) override;
  void SaveInputBehavior(int playerId, int behaviorId) override;
  void SaveControllerMap(int playerId, const engine::ControllerMap& map) override;
  // Ownership of the returned map passes to the caller.
  std::unique_ptr<engine::ControllerMap> LoadControllerMap(int playerId, const engine::ControllerIdentifier& controller,
                                                           int categoryId, int layoutId) override;
  void OnInitialize() override;
  void OnControllerConnected(const engine::ControllerStatusChangedEventArgs& args) override;
  void OnControllerDisconnected(const engine::ControllerStatusChangedEventArgs& args) override;
  void OnControllerPreDisconnect(const engine::ControllerStatusChangedEventArgs& args) override;

 private:
  bool isEnabled = true;
  bool loadDataOnStart = true;
  bool loadJoystickAssignments = true;
  bool loadKeyboardAssignments = true;
  bool loadMouseAssignments = true;
  // Part of the stored keys, so a different default would cut off an object that relies on it from
  // the texts it saved before.
  std::string playerPrefsKeyPrefix = "VelmoraInput";
  bool allowImpreciseJoystickAssignmentMatching = true;

  static engine::InputSystem* input();
  // The stem depends on the player and the kind of data alone; what varies with controller,
  // category, layout, version and duplicate goes into the suffix.
  std::string mapKeyStem(std::string_view playerName, std::string_view dataType) const;
  std::string mapKeySuffix(const engine::ControllerIdentifier& controller, int categoryId, int layoutId, int keyVersion,
                           int duplicateIndex) const;
  // The stored text of the newest key version present, and that key; none when no key exists.
  std::optional<std::pair<std::string, std::string>> readNewest(bool knownActionIds, engine::InputPlayer& player,
                                                                const engine::ControllerIdentifier& controller,
                                                                int categoryId, int layoutId) const;

  // Loading.
  int loadAll();
  int loadPlayerDataNow(engine::InputPlayer& player);
  int loadControllerMaps(engine::InputPlayer& player, engine::ControllerType type, int controllerId);
  std::unique_ptr<engine::ControllerMap> loadControllerMapNow(engine::InputPlayer& player,
                                                              const engine::ControllerIdentifier& controller,
                                                              int categoryId, int layoutId);
  std::vector<int> loadKnownActionIds(engine::InputPlayer& player, const engine::ControllerIdentifier& controller,
                                      int categoryId, int layoutId) const;
  // Changes the loaded map in place. The ids come from loadKnownActionIds and must be those stored
  // for the same controller, category and layout as the map.
  void mergeNewActions(engine::ControllerMap& loaded, const engine::ControllerIdentifier& controller,
                       const std::vector<int>& knownActionIds);
  int loadInputBehaviorNow(engine::InputPlayer& player, int behaviorId);
  int loadJoystickCalibration(int joystickId);
  bool loadControllerAssignmentsNow();
  void loadKeyboardAndMouseAssignments(const ControllerAssignmentSaveInfo& data);
  // Takes a pointer where the keyboard and mouse counterpart takes a reference, so this one can be
  // called without assignment data at hand.
  bool loadJoystickAssignmentsNow(const ControllerAssignmentSaveInfo* data);
  // The optional makes callers handle the case of having no assignments, which differs from having
  // a record with nothing in it.
  std::optional<ControllerAssignmentSaveInfo> readAssignments() const;
  engine::Routine loadJoystickAssignmentsDeferred();

  // Saving.
  void saveAll();
  void savePlayerDataNow(engine::InputPlayer& player);
  void saveControllerMaps(engine::InputPlayer& player, engine::ControllerType type, int controllerId);
  void saveControllerMapNow(engine::InputPlayer& player, const engine::ControllerIdentifier& controller,
                            const engine::ControllerMap& map);
  void saveInputBehaviorNow(engine::InputPlayer& player, int behaviorId);
  void saveJoystickCalibration(int joystickId);
  void saveControllerAssignments();

  void warnSaveDisabled();
  void warnLoadDisabled();
  // Gives a list since one controller may be held by several players. The pointers are borrowed,
  // not owned.
  std::vector<engine::InputPlayer*> playersHolding(engine::ControllerType type, int controllerId) const;

  bool deferredJoystickAssignmentLoadPending_ = false;
  bool wasJoystickEverDetected_ = false;
  // Optional, so a list that has not been built can be told from a configuration that has no
  // actions.
  std::optional<std::vector<int>> allActionIds_;
  std::string allActionIdsString_;
  bool registered_ = false;
};

}  // namespace Velmora
