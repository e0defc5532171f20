/*
 * Keeps players' control setup (controller maps, input behaviours, joystick calibrations and who
 * holds which device) as text in the engine's preferences, and puts it back at start or when a
 * joystick appears. Awake makes the component the input system's data store; after that, explicit
 * calls and controller events lead into the same private load and save steps. Each item is found
 * by a key built from its describing values, so loading works only while the key builders give the
 * text that was used when saving. Two flags shared by the start, the connect event and the
 * deferred restore keep stored joystick assignments from being overwritten before they are read
 * back.
 */
#include "services/UserDataStore_Custom.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/files/Preferences.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"

namespace Velmora {

namespace {

// These names become part of the stored keys, so changing one makes the maps saved under it
// unfindable. A type without a name gives an empty view, which mapKeySuffix takes as "no key can
// be built".
std::string_view mapKindName(engine::ControllerType type) {
  switch (type) {
    case engine::ControllerType::Keyboard: return "KeyboardMap";
    case engine::ControllerType::Mouse: return "MouseMap";
    case engine::ControllerType::Joystick: return "JoystickMap";
    case engine::ControllerType::Custom: return "CustomControllerMap";
  }
  return {};
}

// Used for log text: a type the engine calls "Unknown" is shown by its number, so the warning
// still tells which value came in.
std::string typeName(engine::ControllerType type) {
  const std::string_view name = engine::ControllerTypeName(type);
  return name == "Unknown" ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. The casts matter too: std::tolower is undefined for a negative char, which a non-ASCII
// byte can be.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The stored text under a key; an absent key reads as empty.
std::string stored(const std::string& key) { return engine::Preferences::GetString(key, ""); }

}  // namespace

engine::InputSystem* UserDataStore_Custom::input() { return engine::InputSystem::Get(); }

void UserDataStore_Custom::Fields(engine::FieldIO& io) {
  io.Field("isEnabled", isEnabled);
  io.Field("loadDataOnStart", loadDataOnStart);
  io.Field("loadJoystickAssignments", loadJoystickAssignments);
  io.Field("loadKeyboardAssignments", loadKeyboardAssignments);
  io.Field("loadMouseAssignments", loadMouseAssignments);
  io.Field("playerPrefsKeyPrefix", playerPrefsKeyPrefix);
  io.Field("allowImpreciseJoystickAssignmentMatching", allowImpreciseJoystickAssignmentMatching);
}

void UserDataStore_Custom::Awake() {
  engine::InputSystem* system = input();
  if (!system) {
    engine::Log::Error(std::string(logPrefix) + "the input system is not running; nothing is stored", this);
    return;
  }
  // A second input manager (one that is about to destroy itself) leaves the first one's store.
  if (system->userDataStore()) return;
  // Marks this instance as the one that took the slot, so that OnDestroy of an instance that
  // returned early above leaves the store alone.
  registered_ = true;
  system->SetUserDataStore(this);
}

void UserDataStore_Custom::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  // The pointer is cleared only while it still points here; another store set in the meantime
  // stays in place. Without the clearing, the input system would keep a pointer to a destroyed
  // component.
  if (engine::InputSystem* system = input(); system && system->userDataStore() == this) system->SetUserDataStore(nullptr);
}

// Built at the first call and kept, so the action list is taken as fixed from then on. The ids are
// gathered in two forms in one pass: actions 1, 4 and 7 give the vector {1, 4, 7} and the text
// "1,4,7", the format that loadKnownActionIds parses.
const std::vector<int>& UserDataStore_Custom::allActionIds() {
  if (!allActionIds_) {
    allActionIds_.emplace();
    allActionIdsString_.clear();
    if (engine::InputSystem* system = input()) {
      for (const engine::InputAction& action : system->configuration().actions) {
        if (!allActionIds_->empty()) allActionIdsString_ += ",";
        allActionIds_->push_back(action.id);
        allActionIdsString_ += std::to_string(action.id);
      }
    }
  }
  return *allActionIds_;
}

const std::string& UserDataStore_Custom::allActionIdsString() {
  // Called for its side effect: the text is filled in together with the vector, and would still be
  // empty if nobody had asked for the ids before.
  allActionIds();
  return allActionIdsString_;
}

// ---- Keys ----

std::string UserDataStore_Custom::ControllerAssignmentsKey() const {
  // There is no player name in this key: one entry holds the assignments of all players.
  return playerPrefsKeyPrefix + "_" + std::string(playerPrefsKeySuffix_controllerAssignments);
}

// With prefix "P", player "Ann" and type "ControllerMap" this gives
// "P|playerName=Ann|dataType=ControllerMap". Data is tied to the player's name, not the id, so
// renaming a player leaves the old entries behind.
std::string UserDataStore_Custom::mapKeyStem(std::string_view playerName, std::string_view dataType) const {
  return playerPrefsKeyPrefix + "|playerName=" + std::string(playerName) + "|dataType=" + std::string(dataType);
}

// Rebuilds the key ending of any supported version, so entries written under older versions can
// still be found. Order and spelling of the parts must stay as they are for each version. For a
// second identical joystick with GUID g, category 0 and layout 1, version 2 gives
// "|kv=2|controllerMapType=JoystickMap|categoryId=0|layoutId=1|hardwareGuid=g|duplicate=1".
std::string UserDataStore_Custom::mapKeySuffix(const engine::ControllerIdentifier& controller, int categoryId, int layoutId,
                                               int keyVersion, int duplicateIndex) const {
  const std::string_view kind = mapKindName(controller.controllerType);
  if (kind.empty()) {
    engine::Log::Warning(std::string(logPrefix) + "Unknown ControllerType " + typeName(controller.controllerType), this);
    return {};
  }
  const bool joystick = controller.controllerType == engine::ControllerType::Joystick;
  std::string suffix;
  // The version is written into the key only from 2 on; the older versions are told apart by which
  // parts they hold.
  if (keyVersion >= 2) suffix += "|kv=" + std::to_string(keyVersion);
  suffix += "|controllerMapType=" + std::string(kind);
  suffix += "|categoryId=" + std::to_string(categoryId) + "|layoutId=" + std::to_string(layoutId);
  if (keyVersion >= 2) {
    suffix += "|hardwareGuid=" + controller.hardwareTypeGuid.ToString();
    // An empty GUID says nothing about the device, so the hardware identifier is added to keep
    // different devices from sharing a key.
    if (controller.hardwareTypeGuid.IsEmpty()) suffix += "|hardwareIdentifier=" + controller.hardwareIdentifier;
    if (joystick) suffix += "|duplicate=" + std::to_string(duplicateIndex);
  } else {
    suffix += "|hardwareIdentifier=" + controller.hardwareIdentifier;
    if (joystick) {
      suffix += "|hardwareGuid=" + controller.hardwareTypeGuid.ToString();
      // Version 1 differs from the one before it only by this part. In the earlier form, identical
      // joysticks of one player share a single entry.
      if (keyVersion == 1) suffix += "|duplicate=" + std::to_string(duplicateIndex);
    }
  }
  return suffix;
}

std::string UserDataStore_Custom::ControllerMapKey(std::string_view playerName, const engine::ControllerIdentifier& controller,
                                                   int categoryId, int layoutId, int keyVersion, int duplicateIndex) const {
  // An unknown controller type gives an empty key rather than a bare stem, which would be the same
  // for every such controller. Callers check for the empty key before they touch the preferences.
  std::string suffix = mapKeySuffix(controller, categoryId, layoutId, keyVersion, duplicateIndex);
  return suffix.empty() ? std::string() : mapKeyStem(playerName, "ControllerMap") + suffix;
}

std::string UserDataStore_Custom::ControllerMapKnownActionIdsKey(std::string_view playerName,
                                                                 const engine::ControllerIdentifier& controller,
                                                                 int categoryId, int layoutId, int keyVersion,
                                                                 int duplicateIndex) const {
  // Uses the same suffix as ControllerMapKey, so a map and its list of known actions differ only
  // in the data type and stay paired for each version and duplicate.
  std::string suffix = mapKeySuffix(controller, categoryId, layoutId, keyVersion, duplicateIndex);
  return suffix.empty() ? std::string() : mapKeyStem(playerName, "ControllerMap_KnownActionIds") + suffix;
}

std::string UserDataStore_Custom::InputBehaviorKey(std::string_view playerName, int behaviorId) const {
  return mapKeyStem(playerName, "InputBehavior") + "|id=" + std::to_string(behaviorId);
}

// Calibration belongs to the device, so the key has no player name, and there is no duplicate
// index either: joysticks with the same identifier and GUID share one entry.
std::string UserDataStore_Custom::JoystickCalibrationMapKey(const engine::ControllerIdentifier& joystick) const {
  return playerPrefsKeyPrefix + "|dataType=CalibrationMap" + "|controllerType=" +
         std::string(engine::ControllerTypeName(joystick.controllerType)) +
         "|hardwareIdentifier=" + joystick.hardwareIdentifier + "|hardwareGuid=" + joystick.hardwareTypeGuid.ToString();
}

// Tells apart identical controllers of one player by counting those of the same model that come
// before this one in the player's list. If the player holds pads A, B, A in that order, the last
// gets 1 and the others 0. A controller the input system cannot find gets 0. The index follows the
// order of the list, not the physical device.
int UserDataStore_Custom::DuplicateIndex(const engine::InputPlayer& player, const engine::ControllerIdentifier& controller) const {
  engine::InputSystem* system = input();
  engine::Controller* self = system ? system->GetController(controller) : nullptr;
  if (!self) return 0;
  auto sameModel = [self](const engine::Controller& other) {
    if (other.type() != self->type()) return false;
    if (self->type() != engine::ControllerType::Joystick) return other.hardwareIdentifier() == self->hardwareIdentifier();
    if (other.hardwareTypeGuid() != self->hardwareTypeGuid()) return false;
    // Equal GUIDs settle it unless both are empty; then the hardware identifiers have to match as
    // well.
    return !self->hardwareTypeGuid().IsEmpty() || other.hardwareIdentifier() == self->hardwareIdentifier();
  };
  int index = 0;
  for (const engine::Controller* held : player.controllers()) {
    if (held == self) break;
    if (sameModel(*held)) ++index;
  }
  return index;
}

// Tries the newest key version first and works back to the oldest, so data saved under an old key
// is still read until a save writes the newer one. The key is returned with the text so that a
// caller can name it in a warning. Map and known action ids are looked up separately, each at its
// own newest version.
std::optional<std::pair<std::string, std::string>> UserDataStore_Custom::readNewest(bool knownActionIds,
                                                                                    engine::InputPlayer& player,
                                                                                    const engine::ControllerIdentifier& controller,
                                                                                    int categoryId, int layoutId) const {
  const int duplicate = DuplicateIndex(player, controller);
  for (int version = controllerMapPPKeyVersion; version >= controllerMapPPKeyVersion_original; --version) {
    const std::string key =
        knownActionIds ? ControllerMapKnownActionIdsKey(player.name(), controller, categoryId, layoutId, version, duplicate)
                       : ControllerMapKey(player.name(), controller, categoryId, layoutId, version, duplicate);
    // The key is empty only when the controller type is unknown, which no older version would
    // change, so the search ends here.
    if (key.empty()) return std::nullopt;
    // Presence decides, not content: an entry that exists but is empty still hides the older
    // versions.
    if (engine::Preferences::HasKey(key)) return std::make_pair(key, stored(key));
  }
  return std::nullopt;
}

// ---- Entry points ----

void UserDataStore_Custom::warnSaveDisabled() {
  engine::Log::Warning(std::string(logPrefix) + "UserDataStore_Custom is disabled and will not save any data.", this);
}

void UserDataStore_Custom::warnLoadDisabled() {
  engine::Log::Warning(std::string(logPrefix) + "UserDataStore_Custom is disabled and will not load any data.", this);
}

// Returns the number of items restored, or 0 when disabled.
int UserDataStore_Custom::Load() {
  if (!isEnabled) {
    warnLoadDisabled();
    return 0;
  }
  return loadAll();
}

void UserDataStore_Custom::LoadControllerData(int playerId, engine::ControllerType controllerType, int controllerId) {
  if (!isEnabled) {
    warnLoadDisabled();
    return;
  }
  engine::InputSystem* system = input();
  engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr;
  if (!player) return;
  loadControllerMaps(*player, controllerType, controllerId);
  // Applied once after all the maps are in, not after each one, since which maps the layouts
  // concern depends on the full set.
  player->ApplyMapLayouts();
  if (controllerType == engine::ControllerType::Joystick) loadJoystickCalibration(controllerId);
}

// Without a player there are no maps to load, as those are stored per player. That leaves the
// calibration, which only joysticks have.
void UserDataStore_Custom::LoadControllerData(engine::ControllerType controllerType, int controllerId) {
  if (!isEnabled) {
    warnLoadDisabled();
    return;
  }
  if (controllerType == engine::ControllerType::Joystick) loadJoystickCalibration(controllerId);
}

void UserDataStore_Custom::LoadPlayerData(int playerId) {
  if (!isEnabled) {
    warnLoadDisabled();
    return;
  }
  engine::InputSystem* system = input();
  if (engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr) loadPlayerDataNow(*player);
}

void UserDataStore_Custom::LoadInputBehavior(int playerId, int behaviorId) {
  if (!isEnabled) {
    warnLoadDisabled();
    return;
  }
  engine::InputSystem* system = input();
  engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr;
  // A stored behaviour is read into an existing one, so an id the player does not have is passed
  // over.
  if (player && player->GetInputBehavior(behaviorId)) loadInputBehaviorNow(*player, behaviorId);
}

void UserDataStore_Custom::Save() {
  if (!isEnabled) {
    warnSaveDisabled();
    return;
  }
  saveAll();
}

void UserDataStore_Custom::SaveControllerData(int playerId, engine::ControllerType controllerType, int controllerId) {
  if (!isEnabled) {
    warnSaveDisabled();
    return;
  }
  engine::InputSystem* system = input();
  if (engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr)
    saveControllerMaps(*player, controllerType, controllerId);
  // Done even when the player id finds nobody, because the calibration is stored for the joystick
  // and not for a player.
  if (controllerType == engine::ControllerType::Joystick) saveJoystickCalibration(controllerId);
}

void UserDataStore_Custom::SaveControllerData(engine::ControllerType controllerType, int controllerId) {
  if (!isEnabled) {
    warnSaveDisabled();
    return;
  }
  if (controllerType == engine::ControllerType::Joystick) saveJoystickCalibration(controllerId);
}

void UserDataStore_Custom::SavePlayerData(int playerId) {
  if (!isEnabled) {
    warnSaveDisabled();
    return;
  }
  engine::InputSystem* system = input();
  if (engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr) savePlayerDataNow(*player);
}

void UserDataStore_Custom::SaveInputBehavior(int playerId, int behaviorId) {
  if (!isEnabled) {
    warnSaveDisabled();
    return;
  }
  engine::InputSystem* system = input();
  engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr;
  if (player && player->GetInputBehavior(behaviorId)) saveInputBehaviorNow(*player, behaviorId);
}

void UserDataStore_Custom::SaveControllerMap(int playerId, const engine::ControllerMap& map) {
  engine::InputSystem* system = input();
  engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr;
  if (!player) return;
  engine::ControllerIdentifier controller;
  // A connected controller supplies its full identifier. Otherwise one is put together from what
  // the map itself carries; from key version 2 on, a non-empty GUID is enough, as the hardware
  // identifier is then not part of the key.
  if (engine::Controller* connected = system->GetController(map.controllerType(), map.controllerId())) {
    controller = connected->identifier();
  } else {
    controller.controllerType = map.controllerType();
    controller.controllerId = map.controllerId();
    controller.hardwareTypeGuid = map.hardwareGuid;
  }
  saveControllerMapNow(*player, controller, map);
}

// Hands the map to the caller, who owns it; it is not added to the player here. Null means nothing
// is stored or the stored map was rejected.
std::unique_ptr<engine::ControllerMap> UserDataStore_Custom::LoadControllerMap(int playerId,
                                                                             const engine::ControllerIdentifier& controller,
                                                                             int categoryId, int layoutId) {
  engine::InputSystem* system = input();
  engine::InputPlayer* player = system ? system->GetPlayer(playerId) : nullptr;
  if (!player) return nullptr;
  return loadControllerMapNow(*player, controller, categoryId, layoutId);
}

// ---- Loading ----

int UserDataStore_Custom::loadAll() {
  engine::InputSystem* system = input();
  if (!system) return 0;
  int count = 0;
  // The assignments first, so that the maps loaded next are those of the joysticks each player
  // holds after the restore.
  if (loadControllerAssignments() && loadControllerAssignmentsNow()) ++count;
  for (engine::InputPlayer* player : system->players()) count += loadPlayerDataNow(*player);
  // Goes through the system's joysticks rather than the players', so one that nobody holds gets
  // its calibration too.
  for (engine::Joystick* joystick : system->joysticks()) count += loadJoystickCalibration(joystick->id());
  return count;
}

int UserDataStore_Custom::loadPlayerDataNow(engine::InputPlayer& player) {
  int count = 0;
  std::vector<int> behaviorIds;
  // The ids are copied first, here and for the joysticks below, so the loops that load do not walk
  // the player's own lists while those loads change the player.
  for (const engine::InputBehavior& behavior : player.inputBehaviors()) behaviorIds.push_back(behavior.id);
  for (int id : behaviorIds) count += loadInputBehaviorNow(player, id);
  count += loadControllerMaps(player, engine::ControllerType::Keyboard, 0);
  count += loadControllerMaps(player, engine::ControllerType::Mouse, 0);
  std::vector<int> joystickIds;
  for (const engine::Joystick* joystick : player.joysticks()) joystickIds.push_back(joystick->id());
  for (int id : joystickIds) count += loadControllerMaps(player, engine::ControllerType::Joystick, id);
  player.ApplyMapLayouts();
  return count;
}

// Looks up one stored map for each pair of user-assignable category and layout: 2 such categories
// and 3 layouts make 6 lookups. A pair with nothing usable stored is skipped, so the player keeps
// the map it has there. The result counts the maps that the player accepted. Callers apply the
// layouts afterwards.
int UserDataStore_Custom::loadControllerMaps(engine::InputPlayer& player, engine::ControllerType type, int controllerId) {
  engine::InputSystem* system = input();
  engine::Controller* controller = system ? system->GetController(type, controllerId) : nullptr;
  if (!controller) return 0;
  const engine::ControllerIdentifier identifier = controller->identifier();
  int count = 0;
  const auto& configuration = system->configuration();
  for (const auto& category : configuration.categories) {
    if (!category.userAssignable) continue;
    for (int layoutId : configuration.LayoutIds(type)) {
      std::unique_ptr<engine::ControllerMap> map = loadControllerMapNow(player, identifier, category.id, layoutId);
      if (!map) continue;
      if (player.AddMap(*controller, std::move(map))) ++count;
    }
  }
  return count;
}

// Reads, checks and completes one stored map. Nothing is changed in the player, so a map that
// fails a check can simply be dropped and the one in use stays.
std::unique_ptr<engine::ControllerMap> UserDataStore_Custom::loadControllerMapNow(engine::InputPlayer& player,
                                                                                const engine::ControllerIdentifier& controller,
                                                                                int categoryId, int layoutId) {
  const auto text = readNewest(false, player, controller, categoryId, layoutId);
  // Nothing stored is the normal case for a player who never saved, so it gives no warning, unlike
  // the damaged entries below.
  if (!text || text->second.empty()) return nullptr;
  const std::string& key = text->first;
  // Logs the reason and returns null, so each check can report and leave in a single return
  // statement.
  auto damaged = [&](const std::string& why) {
    engine::Log::Warning(std::string(logPrefix) + "the map stored under \"" + key + "\" " + why +
                             "; the default map is used instead",
                         this);
    return nullptr;
  };
  std::unique_ptr<engine::ControllerMap> map = engine::ControllerMap::CreateFromXml(controller.controllerType, text->second);
  if (!map) return damaged("cannot be read");
  // A map under another category's or layout's key would replace that one's bindings.
  if (map->categoryId() != categoryId || map->layoutId() != layoutId) {
    return damaged("is for category " + std::to_string(map->categoryId()) + " and layout " +
                   std::to_string(map->layoutId()) + ", not the key's");
  }
  engine::InputSystem* system = input();
  // One binding to an unknown action rejects the whole map, not just that binding.
  for (const engine::ActionElementMap* binding : map->AllMaps()) {
    if (!system || !system->GetAction(binding->actionId))
      return damaged("binds action id " + std::to_string(binding->actionId) + ", which the game does not have");
  }
  // Comes last, so defaults are merged only into a map that has passed all the checks.
  mergeNewActions(*map, controller, loadKnownActionIds(player, controller, categoryId, layoutId));
  return map;
}

// Parses the comma-separated ids leniently: a part that is not wholly one int is dropped and the
// rest kept, so "1, 4,5x,7," gives {1, 4, 7}. An absent or empty entry gives an empty list, which
// mergeNewActions treats as "not known".
std::vector<int> UserDataStore_Custom::loadKnownActionIds(engine::InputPlayer& player,
                                                          const engine::ControllerIdentifier& controller, int categoryId,
                                                          int layoutId) const {
  std::vector<int> ids;
  const auto text = readNewest(true, player, controller, categoryId, layoutId);
  if (!text) return ids;
  std::string_view rest = text->second;
  while (true) {
    const std::size_t comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    int value = 0;
    // std::from_chars skips no leading spaces, hence the trimming above. It also stops at the
    // first character that does not fit, so the end must be checked to refuse "5x"; a number too
    // large for int is refused through the error code.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (!part.empty() && error == std::errc() && end == part.data() + part.size()) ids.push_back(value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return ids;
}

// Gives actions added to the game since the map was saved their default bindings. With known ids
// {1, 2} and actions {1, 2, 3}, only the default bindings of action 3 are candidates. Actions 1
// and 2 are left alone even if unbound, as the player may have removed those bindings on purpose.
void UserDataStore_Custom::mergeNewActions(engine::ControllerMap& loaded, const engine::ControllerIdentifier& controller,
                                           const std::vector<int>& knownActionIds) {
  // Without a list every action would look new, and defaults the player had removed would come
  // back.
  if (knownActionIds.empty()) return;
  engine::InputSystem* system = input();
  if (!system) return;
  std::unique_ptr<engine::ControllerMap> defaults =
      system->CreateDefaultMap(controller, loaded.categoryId(), loaded.layoutId());
  if (!defaults) return;
  std::vector<int> newIds;
  for (int id : allActionIds()) {
    if (std::find(knownActionIds.begin(), knownActionIds.end(), id) == knownActionIds.end()) newIds.push_back(id);
  }
  if (newIds.empty()) return;
  for (const engine::ActionElementMap* binding : defaults->AllMaps()) {
    if (std::find(newIds.begin(), newIds.end(), binding->actionId) == newIds.end()) continue;
    engine::ElementAssignment assignment = binding->ToElementAssignment();
    // The id belongs to the default map and not to the loaded one, so it is not carried into the
    // conflict test.
    assignment.elementMapId = -1;
    // The player's own bindings win: a default that clashes with one of them is left out.
    if (loaded.DoesElementAssignmentConflict(assignment)) continue;
    // The copy goes straight into the loaded map, so later defaults are tested against it as well
    // as against the player's bindings.
    loaded.AddCopy(*binding);
  }
}

// Reads the stored text into the player's existing behaviour. Returns 1 if that worked and 0
// otherwise, which the callers add to their totals; an absent entry is no error and is not logged.
int UserDataStore_Custom::loadInputBehaviorNow(engine::InputPlayer& player, int behaviorId) {
  engine::InputBehavior* behavior = player.GetInputBehavior(behaviorId);
  if (!behavior) return 0;
  const std::string key = InputBehaviorKey(player.name(), behaviorId);
  const std::string text = stored(key);
  if (text.empty()) return 0;
  if (behavior->ImportXml(text)) return 1;
  engine::Log::Warning(std::string(logPrefix) + "the input behaviour stored under \"" + key +
                           "\" cannot be read; the behaviour is left as it was",
                       this);
  return 0;
}

// Works as loadInputBehaviorNow does, but needs the joystick to be connected, since the key is
// built from its identifier.
int UserDataStore_Custom::loadJoystickCalibration(int joystickId) {
  engine::InputSystem* system = input();
  engine::Joystick* joystick = system ? system->GetJoystick(joystickId) : nullptr;
  if (!joystick) return 0;
  const std::string key = JoystickCalibrationMapKey(joystick->identifier());
  const std::string text = stored(key);
  if (text.empty()) return 0;
  if (joystick->ImportCalibrationMapFromXml(text)) return 1;
  engine::Log::Warning(std::string(logPrefix) + "the calibration stored under \"" + key +
                           "\" cannot be read; the joystick keeps its calibration",
                       this);
  return 0;
}

// Gives a value only when there is something to restore: an absent entry, unreadable text and a
// list of no players all give nullopt, and only the unreadable text is logged.
std::optional<ControllerAssignmentSaveInfo> UserDataStore_Custom::readAssignments() const {
  const std::string key = ControllerAssignmentsKey();
  const std::string text = stored(key);
  if (text.empty()) return std::nullopt;
  std::optional<ControllerAssignmentSaveInfo> data = ControllerAssignmentSaveInfo::FromJson(text);
  if (!data) {
    engine::Log::Warning(std::string(logPrefix) + "the controller assignments stored under \"" + key +
                             "\" cannot be read; no assignment is restored",
                         this);
    return std::nullopt;
  }
  if (data->playerCount() == 0) return std::nullopt;
  return data;
}

// True means that stored assignments were found, not that each of them could be restored.
// Exceptions stop here, so loadAll still goes on to the maps and calibrations.
bool UserDataStore_Custom::loadControllerAssignmentsNow() {
  const std::optional<ControllerAssignmentSaveInfo> data = readAssignments();
  if (!data) return false;
  try {
    if (loadKeyboardAssignments || loadMouseAssignments) loadKeyboardAndMouseAssignments(*data);
    if (loadJoystickAssignments) loadJoystickAssignmentsNow(&*data);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(logPrefix) + "restoring the controller assignments failed: " + e.what(), this);
  } catch (...) {
    engine::Log::Warning(std::string(logPrefix) + "restoring the controller assignments failed", this);
  }
  return true;
}

void UserDataStore_Custom::loadKeyboardAndMouseAssignments(const ControllerAssignmentSaveInfo& data) {
  engine::InputSystem* system = input();
  if (!system) return;
  for (engine::InputPlayer* player : system->players()) {
    // A player who is not in the saved data keeps the keyboard and mouse as they are.
    const ControllerAssignmentSaveInfo::PlayerInfo* saved = data.FindPlayer(player->id());
    if (!saved) continue;
    if (loadKeyboardAssignments) player->SetHasKeyboard(saved->hasKeyboard);
    if (loadMouseAssignments) player->SetHasMouse(saved->hasMouse);
  }
}

// Takes the joysticks from all players and hands them out again from the saved data, in two
// passes: by device instance, then, if allowed, by model name. A null data makes it read the
// stored entry itself, as the deferred restore does. It returns false before changing anything
// when no joystick is connected or nothing is stored.
bool UserDataStore_Custom::loadJoystickAssignmentsNow(const ControllerAssignmentSaveInfo* data) {
  engine::InputSystem* system = input();
  if (!system || system->joystickCount() == 0) return false;
  std::optional<ControllerAssignmentSaveInfo> read;
  if (!data) {
    read = readAssignments();
    if (!read) return false;
    // Points into the local optional, which therefore has to live until the function ends.
    data = &*read;
  }
  try {
    // Starts from a clean slate; a joystick a player got before the restore would otherwise stay
    // beside the saved ones.
    for (engine::InputPlayer* player : system->players()) player->ClearControllersOfType(engine::ControllerType::Joystick);

    const std::vector<engine::Joystick*> connected = system->joysticks();
    // Pairs each joystick handed out with the id it had when saved. It shows which connected
    // joysticks are taken, and lets a second player who shared one find the same device again.
    std::vector<JoystickAssignmentHistoryInfo> history;
    auto inHistory = [&history](const engine::Joystick* joystick) {
      return std::any_of(history.begin(), history.end(), [joystick](const auto& h) { return h.joystick() == joystick; });
    };
    // Each saved player with each joystick it held, in the library's player order.
    auto forEachSavedJoystick = [&](auto&& visit) {
      for (engine::InputPlayer* player : system->players()) {
        const ControllerAssignmentSaveInfo::PlayerInfo* saved = data->FindPlayer(player->id());
        if (!saved || !saved->joysticks) continue;
        for (const auto& joystick : *saved->joysticks) {
          if (joystick) visit(*player, *joystick);
        }
      }
    };

    // The same device first.
    forEachSavedJoystick([&](engine::InputPlayer& player, const ControllerAssignmentSaveInfo::JoystickInfo& saved) {
      // An empty GUID identifies nothing and could match any device that has none.
      if (saved.instanceGuid.IsEmpty()) return;
      auto it = std::find_if(connected.begin(), connected.end(),
                             [&](const engine::Joystick* j) { return j->deviceInstanceGuid() == saved.instanceGuid; });
      if (it == connected.end()) return;
      if (!inHistory(*it)) history.emplace_back(*it, saved.id);
      player.AddController(**it, false);
    });

    // Then the same model, by name, for devices whose instance changed since.
    if (allowImpreciseJoystickAssignmentMatching) {
      forEachSavedJoystick([&](engine::InputPlayer& player, const ControllerAssignmentSaveInfo::JoystickInfo& saved) {
        // An entry whose saved id has already been matched gets that same device. If players 0 and
        // 1 shared saved joystick 3 and player 0 was matched to connected joystick 5, player 1
        // gets 5 too, not another pad of the same name.
        auto matched = std::find_if(history.begin(), history.end(), [&](const auto& h) { return h.oldJoystickId() == saved.id; });
        if (matched != history.end()) {
          player.AddController(*matched->joystick(), false);
          return;
        }
        if (saved.hardwareIdentifier.empty()) return;
        for (engine::Joystick* candidate : connected) {
          // Joysticks already handed out are skipped, so two saved pads of one model go to two
          // different connected pads.
          if (!equalsIgnoringCase(candidate->hardwareIdentifier(), saved.hardwareIdentifier) || inHistory(candidate)) continue;
          history.emplace_back(candidate, saved.id);
          player.AddController(*candidate, false);
          break;
        }
      });
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(logPrefix) + "restoring the joystick assignments failed: " + e.what(), this);
  } catch (...) {
    engine::Log::Warning(std::string(logPrefix) + "restoring the joystick assignments failed", this);
  }
  // Also reached after a caught exception. The players' joysticks were cleared above, so this
  // gives those still unmatched a chance to find a player.
  if (system->configuration().autoAssignJoysticks) system->AutoAssignJoysticks();
  return true;
}

engine::Routine UserDataStore_Custom::loadJoystickAssignmentsDeferred() {
  // While this is set, OnControllerConnected does not save the assignments; that would replace the
  // stored ones this routine has yet to read.
  deferredJoystickAssignmentLoadPending_ = true;
  co_await engine::EndOfFrame{};
  engine::InputSystem* system = input();
  if (!system || !system->isReady()) co_return;
  // Null makes it read the stored assignments now, after the wait.
  loadJoystickAssignmentsNow(nullptr);
  // Stores the result at once, so the entry holds the ids and instance GUIDs of the joysticks as
  // they are now connected.
  saveControllerAssignments();
  deferredJoystickAssignmentLoadPending_ = false;
}

// ---- Saving ----

void UserDataStore_Custom::saveAll() {
  engine::InputSystem* system = input();
  if (!system) return;
  for (engine::InputPlayer* player : system->players()) savePlayerDataNow(*player);
  for (engine::Joystick* joystick : system->joysticks()) saveJoystickCalibration(joystick->id());
  if (loadControllerAssignments()) saveControllerAssignments();
  // The only flush: single items and controller events reach the disk with the next one.
  engine::Preferences::Save();
}

void UserDataStore_Custom::savePlayerDataNow(engine::InputPlayer& player) {
  const engine::PlayerSaveData data = player.GetSaveData(true);
  for (const engine::InputBehavior* behavior : data.inputBehaviors) saveInputBehaviorNow(player, behavior->id);
  for (const auto& entry : data.controllerMaps) {
    if (entry.map) saveControllerMapNow(player, entry.controller, *entry.map);
  }
}

void UserDataStore_Custom::saveControllerMaps(engine::InputPlayer& player, engine::ControllerType type, int controllerId) {
  // A player who does not hold the controller has no maps to save for it, and the duplicate index
  // in the key is counted within the player's own controllers.
  if (!player.ContainsController(type, controllerId)) return;
  const engine::PlayerSaveData data = player.GetSaveData(type, controllerId, true);
  for (const auto& entry : data.controllerMaps) {
    if (entry.map) saveControllerMapNow(player, entry.controller, *entry.map);
  }
}

// Writes under the newest key version only; entries under older versions stay but are no longer
// reached, since readNewest finds this one first.
void UserDataStore_Custom::saveControllerMapNow(engine::InputPlayer& player, const engine::ControllerIdentifier& controller,
                                                const engine::ControllerMap& map) {
  const int duplicate = DuplicateIndex(player, controller);
  const std::string key =
      ControllerMapKey(player.name(), controller, map.categoryId(), map.layoutId(), controllerMapPPKeyVersion, duplicate);
  if (key.empty()) return;
  engine::Preferences::SetString(key, map.ToXml());
  // Records which actions the game has at the time of saving. The next load compares this list
  // with the actions it then finds, so it has to be written along with the map for mergeNewActions
  // to spot new ones.
  engine::Preferences::SetString(ControllerMapKnownActionIdsKey(player.name(), controller, map.categoryId(), map.layoutId(),
                                                                controllerMapPPKeyVersion, duplicate),
                                 allActionIdsString());
}

void UserDataStore_Custom::saveInputBehaviorNow(engine::InputPlayer& player, int behaviorId) {
  if (const engine::InputBehavior* behavior = player.GetInputBehavior(behaviorId))
    engine::Preferences::SetString(InputBehaviorKey(player.name(), behaviorId), behavior->ToXml());
}

void UserDataStore_Custom::saveJoystickCalibration(int joystickId) {
  engine::InputSystem* system = input();
  const engine::Joystick* joystick = system ? system->GetJoystick(joystickId) : nullptr;
  if (!joystick) return;
  engine::Preferences::SetString(JoystickCalibrationMapKey(joystick->identifier()), joystick->calibrationMap().ToXml());
}

void UserDataStore_Custom::saveControllerAssignments() {
  try {
    engine::InputSystem* system = input();
    if (!system) return;
    const auto& players = system->players();
    // Sized to the number of players up front, as the loop fills the slots by index.
    ControllerAssignmentSaveInfo data(static_cast<int>(players.size()));
    for (std::size_t i = 0; i < players.size(); ++i) {
      const engine::InputPlayer& player = *players[i];
      ControllerAssignmentSaveInfo::PlayerInfo info;
      info.id = player.id();
      info.hasKeyboard = player.hasKeyboard();
      info.hasMouse = player.hasMouse();
      // The list is created even for a player without joysticks, so it is stored as empty and not
      // as absent.
      info.joysticks.emplace();
      for (const engine::Joystick* joystick : player.joysticks()) {
        ControllerAssignmentSaveInfo::JoystickInfo saved;
        // The restore uses all three values: the instance GUID to find the same device, the id to
        // recognise a joystick shared by players, and the hardware identifier to match by model
        // name.
        saved.instanceGuid = joystick->deviceInstanceGuid();
        saved.id = joystick->id();
        saved.hardwareIdentifier = joystick->hardwareIdentifier();
        info.joysticks->push_back(std::move(saved));
      }
      (*data.players)[i] = std::move(info);
    }
    engine::Preferences::SetString(ControllerAssignmentsKey(), data.ToJson());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(logPrefix) + "the controller assignments were not saved: " + e.what(), this);
  } catch (...) {
    engine::Log::Warning(std::string(logPrefix) + "the controller assignments were not saved", this);
  }
}

// ---- Library events ----

std::vector<engine::InputPlayer*> UserDataStore_Custom::playersHolding(engine::ControllerType type, int controllerId) const {
  // Collected into a list of its own, so callers can load maps into the players without searching
  // them at the same time.
  std::vector<engine::InputPlayer*> holders;
  if (engine::InputSystem* system = input()) {
    for (engine::InputPlayer* player : system->players()) {
      if (player->ContainsController(type, controllerId)) holders.push_back(player);
    }
  }
  return holders;
}

void UserDataStore_Custom::OnInitialize() {
  if (!loadDataOnStart) return;
  Load();
  engine::InputSystem* system = input();
  if (loadControllerAssignments() && system && system->joystickCount() > 0) {
    // A joystick was there for the load just done, so the next connection must not start the
    // deferred restore and deal out all joysticks again.
    wasJoystickEverDetected_ = true;
    saveControllerAssignments();
  }
}

// Loads the maps for the players who already hold the joystick when the event arrives, then its
// calibration. Other controller types are ignored here.
void UserDataStore_Custom::OnControllerConnected(const engine::ControllerStatusChangedEventArgs& args) {
  if (!isEnabled || args.controllerType != engine::ControllerType::Joystick) return;
  for (engine::InputPlayer* player : playersHolding(args.controllerType, args.controllerId)) {
    loadControllerMaps(*player, args.controllerType, args.controllerId);
    player->ApplyMapLayouts();
  }
  loadJoystickCalibration(args.controllerId);
  // The first joystick after a start without one restores every joystick assignment, once the
  // frame is over.
  if (loadDataOnStart && loadJoystickAssignments && !wasJoystickEverDetected_)
    StartCoroutine(loadJoystickAssignmentsDeferred());
  // Skipped while a deferred restore is waiting; the routine saves the assignments itself once it
  // has read the stored ones.
  if (loadJoystickAssignments && !deferredJoystickAssignmentLoadPending_) saveControllerAssignments();
  // Set after the test above, so that only the first connection can start the deferred restore.
  wasJoystickEverDetected_ = true;
}

// Saves while the joystick is still connected: saveControllerMaps needs a player who holds it, and
// saveJoystickCalibration needs the input system to find it by id.
void UserDataStore_Custom::OnControllerPreDisconnect(const engine::ControllerStatusChangedEventArgs& args) {
  if (!isEnabled || args.controllerType != engine::ControllerType::Joystick) return;
  for (engine::InputPlayer* player : playersHolding(args.controllerType, args.controllerId))
    saveControllerMaps(*player, args.controllerType, args.controllerId);
  saveJoystickCalibration(args.controllerId);
}

// Stores the assignments as they stand after the loss; unlike the step before it, this runs for
// any type of controller.
void UserDataStore_Custom::OnControllerDisconnected(const engine::ControllerStatusChangedEventArgs& /*args*/) {
  if (isEnabled && loadControllerAssignments()) saveControllerAssignments();
}

}  // namespace Velmora

using Velmora::UserDataStore_Custom;
// The using declaration above lets the macro take the class name without its namespace.
ENGINE_REGISTER_COMPONENT(UserDataStore_Custom);
