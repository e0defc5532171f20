#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FieldIO;

// An authored data record loaded by address (rumble profiles, glyph sets, sprite sets). The
// document is {"type": "<registered name>", "fields": {...}}; the type declares its fields once
// in Fields(), as components do.
class DataAsset {
 public:
  virtual ~DataAsset() = default;
  virtual void Fields(FieldIO& io);

  const std::string& name() const { return name_; }
  const std::string& TypeName() const { return typeName_; }

  template <class T>
  static bool RegisterType(std::string typeName) {
    return add(std::move(typeName), [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); });
  }
  // Null, with an error naming the type and the asset, for an unregistered type.
  static std::shared_ptr<DataAsset> Create(std::string_view typeName);
  // Reads a document; null with an error naming the source when it cannot be used.
  static std::shared_ptr<DataAsset> FromJson(std::string_view text, const std::string& source);

 private:
  static bool add(std::string typeName, std::function<std::shared_ptr<DataAsset>()> create);
  std::string name_;
  std::string typeName_;
};

}  // namespace engine

#define ENGINE_REGISTER_DATA_ASSET(Type) \
  static const bool k_registeredAsset_##Type [[maybe_unused]] = ::engine::DataAsset::RegisterType<Type>(#Type)
