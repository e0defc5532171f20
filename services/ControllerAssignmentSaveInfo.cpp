/*
 * Turns the saved assignment of input devices into JSON text and back, and looks up players and
 * joysticks by id. Reading is lenient: only a text that is not a JSON object fails as a whole,
 * while a bad field takes a default and a bad list entry becomes an empty slot. Empty slots are
 * written as null and read back as empty, so the positions in both lists survive a round trip.
 */
#include "services/ControllerAssignmentSaveInfo.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <type_traits>

namespace Velmora {

namespace {
using Json = nlohmann::ordered_json;

// Looks up one field and returns the fallback when it is missing or of another type. The type is
// tested before get, which would throw on a mismatch such as text where a bool is expected.
template <class T>
T valueOr(const Json& object, const char* name, T fallback) {
  const auto it = object.find(name);
  if (it == object.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    return it->is_boolean() ? it->get<bool>() : fallback;
  } else if constexpr (std::is_same_v<T, int>) {
    if (!it->is_number_integer()) return fallback;
    // Read wide first so that a number such as 3000000000 is seen to exceed int and gives the
    // fallback instead of being narrowed.
    const auto number = it->get<long long>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : fallback;
  } else {
    return it->is_string() ? it->get<std::string>() : fallback;
  }
}

std::optional<ControllerAssignmentSaveInfo::JoystickInfo> readJoystick(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  ControllerAssignmentSaveInfo::JoystickInfo info;
  // A missing or malformed GUID becomes the default one, and the joystick is still kept with its
  // other fields.
  info.instanceGuid = engine::Guid::Parse(valueOr<std::string>(j, "instanceGuid", "")).value_or(engine::Guid());
  info.hardwareIdentifier = valueOr<std::string>(j, "hardwareIdentifier", "");
  info.id = valueOr(j, "id", 0);
  return info;
}

std::optional<ControllerAssignmentSaveInfo::PlayerInfo> readPlayer(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  ControllerAssignmentSaveInfo::PlayerInfo info;
  info.id = valueOr(j, "id", 0);
  info.hasKeyboard = valueOr(j, "hasKeyboard", false);
  info.hasMouse = valueOr(j, "hasMouse", false);
  const auto joysticks = j.find("joysticks");
  // A joystick list that is null, absent or not an array leaves the optional unset, which differs
  // from an empty array: that gives a set but empty list.
  if (joysticks != j.end() && joysticks->is_array()) {
    info.joysticks.emplace();
    for (const Json& entry : *joysticks) info.joysticks->push_back(readJoystick(entry));
  }
  return info;
}
}  // namespace

// Returns the position in the list, not the id, and -1 when nothing matches. With duplicate ids
// the first entry wins.
int ControllerAssignmentSaveInfo::PlayerInfo::IndexOfJoystick(int joystickId) const {
  if (!joysticks) return -1;
  for (std::size_t i = 0; i < joysticks->size(); ++i) {
    if ((*joysticks)[i] && (*joysticks)[i]->id == joystickId) return static_cast<int>(i);
  }
  return -1;
}

// A negative count is treated as 0, since the cast to size_t would otherwise ask for an enormous
// vector. The list is set even when it has no entries.
ControllerAssignmentSaveInfo::ControllerAssignmentSaveInfo(int playerCount)
    : players(std::vector<std::optional<PlayerInfo>>(static_cast<std::size_t>(playerCount > 0 ? playerCount : 0))) {}

int ControllerAssignmentSaveInfo::IndexOfPlayer(int playerId) const {
  if (!players) return -1;
  for (std::size_t i = 0; i < players->size(); ++i) {
    if ((*players)[i] && (*players)[i]->id == playerId) return static_cast<int>(i);
  }
  return -1;
}

// The pointer refers into the players vector, so it is good only until that vector is changed or
// this object goes away.
const ControllerAssignmentSaveInfo::PlayerInfo* ControllerAssignmentSaveInfo::FindPlayer(int playerId) const {
  const int index = IndexOfPlayer(playerId);
  return index < 0 ? nullptr : &*(*players)[static_cast<std::size_t>(index)];
}

std::string ControllerAssignmentSaveInfo::ToJson() const {
  Json root = Json::object();
  if (!players) {
    // Null keeps an unset list apart from an empty one: FromJson ignores null and leaves players
    // unset, while [] gives an empty list.
    root["players"] = nullptr;
    return root.dump();
  }
  Json list = Json::array();
  for (const auto& player : *players) {
    if (!player) {
      list.push_back(nullptr);
      continue;
    }
    Json p = Json::object();
    p["id"] = player->id;
    p["hasKeyboard"] = player->hasKeyboard;
    p["hasMouse"] = player->hasMouse;
    if (player->joysticks) {
      Json joysticks = Json::array();
      for (const auto& joystick : *player->joysticks) {
        if (!joystick) {
          joysticks.push_back(nullptr);
          continue;
        }
        // A braced list of pairs that each start with a string is built by the JSON library as an
        // object, here with three keys.
        joysticks.push_back(Json{{"instanceGuid", joystick->instanceGuid.ToString()},
                                 {"hardwareIdentifier", joystick->hardwareIdentifier},
                                 {"id", joystick->id}});
      }
      p["joysticks"] = std::move(joysticks);
    } else {
      p["joysticks"] = nullptr;
    }
    list.push_back(std::move(p));
  }
  root["players"] = std::move(list);
  // Device names are outside text: one that is not valid UTF-8 is kept with replacement marks.
  return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ControllerAssignmentSaveInfo> ControllerAssignmentSaveInfo::FromJson(std::string_view text) {
  // With exceptions turned off, a syntax error yields a discarded value, which the next line turns
  // into an empty result.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  ControllerAssignmentSaveInfo info;
  const auto players = root.find("players");
  if (players != root.end() && players->is_array()) {
    info.players.emplace();
    for (const Json& entry : *players) info.players->push_back(readPlayer(entry));
  }
  return info;
}

}  // namespace Velmora
