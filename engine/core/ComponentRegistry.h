#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"

namespace engine {

// What the engine knows of one component type: its scene name, how to make one, which callbacks
// it has, its place in the physics-step order, its base type and its scene-callable operations.
struct ComponentType {
  std::string name;
  std::string baseName;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;
  std::uint32_t callbacks = k_CallbackNone;
  int executionOrder = 0;
  std::unique_ptr<OperationTableBase> operations;
};

// Component types by name and by C++ type. Types register from static initialisers
// (ENGINE_REGISTER_COMPONENT in their source file).
class ComponentRegistry {
 public:
  template <class T>
  static bool Register(std::string name, std::string baseName = {});

  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(const std::type_info& type);
  // An operation of the type or of one of its registered bases.
  static const OperationTableBase::Call* FindOperation(std::string_view typeName, std::string_view operation);

 private:
  static bool add(const std::type_info& type, ComponentType entry);
};

namespace detail {
template <class T>
concept HasOperations = requires(OperationTable<T>& ops) { T::RegisterOperations(ops); };
template <class T>
concept HasExecutionOrder = requires { { T::ExecutionOrder } -> std::convertible_to<int>; };
}  // namespace detail

template <class T>
bool ComponentRegistry::Register(std::string name, std::string baseName) {
  ComponentType entry;
  entry.name = std::move(name);
  entry.baseName = std::move(baseName);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    entry.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  entry.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  entry.callbacks = CallbacksOf<T>();
  if constexpr (detail::HasExecutionOrder<T>) entry.executionOrder = T::ExecutionOrder;
  auto table = std::make_unique<OperationTable<T>>();
  if constexpr (detail::HasOperations<T>) T::RegisterOperations(*table);
  entry.operations = std::move(table);
  return add(typeid(T), std::move(entry));
}

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(Type) \
  static const bool k_registered_##Type [[maybe_unused]] = ::engine::ComponentRegistry::Register<Type>(#Type)
#define ENGINE_REGISTER_COMPONENT_DERIVED(Type, Base) \
  static const bool k_registered_##Type [[maybe_unused]] = ::engine::ComponentRegistry::Register<Type>(#Type, #Base)
