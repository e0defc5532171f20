/*
 * Calls operations on components as listed in scene data, and reads and writes that list as JSON.
 * Read checks each listener against ComponentRegistry and drops those it cannot use, so component
 * types must be registered before scenes are read. Invoke looks up the target's component by type
 * name, builds the argument from the listener's stored value or from the event's own bool, and
 * calls the operation. Listeners in runtime_ run after the authored ones and are neither read nor
 * written here.
 */
#include "engine/core/SceneEvent.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Argument = SceneEventListener::Argument;

// The order must match the values of Argument, because Write uses the enum value as an index into
// this table; Read searches it by name.
constexpr std::array<std::pair<std::string_view, Argument>, 7> k_ArgumentNames{{
    {"dynamic", Argument::Dynamic},
    {"none", Argument::None},
    {"bool", Argument::Bool},
    {"int", Argument::Int},
    {"float", Argument::Float},
    {"string", Argument::String},
    {"object", Argument::Object},
}};

constexpr std::string_view k_GameObjectTarget = "GameObject";

// Operations that Invoke carries out itself, without an entry in the registry: SetActive on the
// object, and switching a component of whatever type on or off.
bool isBuiltIn(std::string_view component, std::string_view operation) {
  if (component == k_GameObjectTarget) return operation == "SetActive";
  return operation == "enabled" || operation == "SetEnabled";
}

SceneEventValue valueFor(const SceneEventListener& l, bool dynamic) {
  switch (l.argument) {
    case Argument::Dynamic: return dynamic;
    case Argument::None: return std::monostate{};
    case Argument::Bool: return l.boolValue;
    case Argument::Int: return l.intValue;
    case Argument::Float: return l.floatValue;
    case Argument::String: return l.stringValue;
    // A destroyed object is passed on as a null pointer; the call still takes place.
    case Argument::Object: return l.objectValue.get();
  }
  return std::monostate{};
}

// Numbers are true when not zero: int 2 gives true, 0.0f gives false. Text, objects and an absent
// argument all give false, so SetActive with the argument kind "none" switches the object off.
bool asBool(const SceneEventValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const int* i = std::get_if<int>(&v)) return *i != 0;
  if (const float* f = std::get_if<float>(&v)) return *f != 0.0f;
  return false;
}

}  // namespace

void SceneEvent::Invoke(bool value) const {
  // Copied: an operation may rewire this very event.
  auto authored = listeners;
  for (const auto& l : authored) {
    // Looked up for each listener in turn, since an earlier one may have destroyed this target.
    GameObject* target = l.target.get();
    if (!target) continue;  // the target is gone; nothing to call
    SceneEventValue argument = valueFor(l, value);
    if (l.component == k_GameObjectTarget) {
      if (l.operation == "SetActive") target->SetActive(asBool(argument));
      continue;
    }
    Component* component = target->GetComponent(l.component);
    if (!component) {
      Log::Error("Scene event target has no " + l.component + " for " + l.operation, target);
      continue;
    }
    if (isBuiltIn(l.component, l.operation)) {
      component->SetEnabled(asBool(argument));
      continue;
    }
    // Find and FindOperation use the same type name as GetComponent above, which is what makes the
    // operation's cast to its component type valid.
    if (const auto* call = ComponentRegistry::FindOperation(l.component, l.operation)) (*call)(*component, argument);
  }
  runtime_.Invoke(value);
}

void FieldCodec<SceneEvent>::Read(FieldIO& io, const nlohmann::json& j, SceneEvent& v, const std::string& where) {
  // Cleared before the checks, so null or a value of the wrong type leaves an event with no
  // authored listeners.
  v.listeners.clear();
  if (j.is_null()) return;
  if (!j.is_array()) {
    io.Error(where, std::string("expected a list of listeners, found ") + j.type_name());
    return;
  }
  v.listeners.reserve(j.size());
  // Position in the JSON list of each listener kept. If the second of three is skipped, this holds
  // 0 and 2, so the last listener is filled from node 2 and its errors name "/2".
  std::vector<std::size_t> source;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& node = j[i];
    const std::string at = where + "/" + std::to_string(i);
    if (!node.is_object() || !node.contains("component") || !node["component"].is_string() || !node.contains("operation") ||
        !node["operation"].is_string()) {
      io.Error(at, "a listener needs \"target\", \"component\" and \"operation\"; skipped");
      continue;
    }
    SceneEventListener l;
    l.component = node["component"].get<std::string>();
    l.operation = node["operation"].get<std::string>();
    // Built-in operations are not in the registry, so they have to be let through before the
    // lookups, which would reject them.
    if (!isBuiltIn(l.component, l.operation)) {
      if (!ComponentRegistry::Find(l.component)) {
        io.Error(at, "unknown component type '" + l.component + "'; listener skipped");
        continue;
      }
      if (!ComponentRegistry::FindOperation(l.component, l.operation)) {
        io.Error(at, "'" + l.component + "' has no scene operation '" + l.operation + "'; listener skipped");
        continue;
      }
    }
    std::string argument = node.value("argument", std::string("none"));
    bool known = false;
    for (const auto& [name, kind] : k_ArgumentNames) {
      if (name == argument) {
        l.argument = kind;
        known = true;
      }
    }
    if (!known) {
      io.Error(at, "unknown argument kind '" + argument + "'; listener skipped");
      continue;
    }
    v.listeners.push_back(std::move(l));
    source.push_back(i);
  }
  // References are filled in by address, so only once the list no longer moves.
  for (std::size_t k = 0; k < v.listeners.size(); ++k) {
    const std::size_t i = source[k];
    const auto& node = j[i];
    auto& l = v.listeners[k];
    const std::string at = where + "/" + std::to_string(i);
    if (node.contains("target")) FieldCodec<Ref<GameObject>>::Read(io, node["target"], l.target, at + "/target");
    // Without a "value" the listener keeps the default of its field.
    if (!node.contains("value")) continue;
    const auto& value = node["value"];
    // Only the field that belongs to the argument kind is filled; valueFor reads the same one when
    // the event is invoked.
    switch (l.argument) {
      case Argument::Bool: FieldCodec<bool>::Read(io, value, l.boolValue, at + "/value"); break;
      case Argument::Int: FieldCodec<int>::Read(io, value, l.intValue, at + "/value"); break;
      case Argument::Float: FieldCodec<float>::Read(io, value, l.floatValue, at + "/value"); break;
      case Argument::String: FieldCodec<std::string>::Read(io, value, l.stringValue, at + "/value"); break;
      case Argument::Object: FieldCodec<Ref<GameObject>>::Read(io, value, l.objectValue, at + "/value"); break;
      case Argument::Dynamic:
      case Argument::None: break;
    }
  }
}

void FieldCodec<SceneEvent>::Write(FieldIO& io, nlohmann::json& j, const SceneEvent& v) {
  // An event without listeners is written as an empty list, not as null.
  j = nlohmann::json::array();
  for (const auto& l : v.listeners) {
    nlohmann::json node;
    FieldCodec<Ref<GameObject>>::Write(io, node["target"], l.target);
    node["component"] = l.component;
    node["operation"] = l.operation;
    // Written as a name, so the file does not depend on the numbers behind the enum.
    node["argument"] = std::string(k_ArgumentNames[static_cast<size_t>(l.argument)].first);
    // Dynamic and none store no value: the first gets its argument from Invoke, the second has
    // none. Read accepts the missing key for both.
    switch (l.argument) {
      case Argument::Bool: node["value"] = l.boolValue; break;
      case Argument::Int: node["value"] = l.intValue; break;
      case Argument::Float: node["value"] = l.floatValue; break;
      case Argument::String: node["value"] = l.stringValue; break;
      case Argument::Object: FieldCodec<Ref<GameObject>>::Write(io, node["value"], l.objectValue); break;
      case Argument::Dynamic:
      case Argument::None: break;
    }
    j.push_back(std::move(node));
  }
}

}  // namespace engine
