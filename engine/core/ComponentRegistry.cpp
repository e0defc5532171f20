/*
 * Stores component types by name, with a second table from C++ type to name. Registration fills
 * both, and a lookup by C++ type goes through the name to the single stored entry.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Tables {
  // The transparent comparison lets Find search with a string_view without building a string. Map
  // nodes do not move, so returned pointers survive later registrations.
  std::map<std::string, ComponentType, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> nameByType;
};

Tables& tables() {
  static Tables t;
  return t;
}

}  // namespace

bool ComponentRegistry::add(const std::type_info& type, ComponentType entry) {
  auto& t = tables();
  // The first registration wins; a duplicate changes neither table.
  if (t.byName.count(entry.name)) {
    Log::Error("Component type registered twice: " + entry.name);
    return false;
  }
  t.nameByType[std::type_index(type)] = entry.name;
  // Copied because entry, name included, is moved into the map.
  std::string key = entry.name;
  t.byName.emplace(std::move(key), std::move(entry));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& t = tables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
  auto& t = tables();
  auto it = t.nameByType.find(std::type_index(type));
  return it == t.nameByType.end() ? nullptr : Find(it->second);
}

const OperationTableBase::Call* ComponentRegistry::FindOperation(std::string_view typeName, std::string_view operation) {
  // Bases are walked with a bound so a registration mistake that makes a loop cannot hang.
  for (int depth = 0; depth < 16 && !typeName.empty(); ++depth) {
    const ComponentType* type = Find(typeName);
    if (!type) return nullptr;
    if (type->operations) {
      // The derived type is searched before its bases, so its own operation hides a base's of the
      // same name.
      if (const auto* call = type->operations->Find(operation)) return call;
    }
    typeName = type->baseName;
  }
  return nullptr;
}

}  // namespace engine
