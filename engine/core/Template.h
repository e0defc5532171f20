#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/FieldIO.h"

namespace engine {

// An object template (prefab): a document under the content directory, {"root": {object}},
// read once and shared. An authored field of this type holds the template's path.
class Template {
 public:
  Template() = default;
  // Loads through the cache; an unreadable or malformed file logs an error and gives an empty template.
  static Template Load(const std::string& path);
  static void ClearCache();

  const std::string& path() const { return path_; }
  bool valid() const { return doc_ != nullptr; }
  const nlohmann::json* root() const;

 private:
  std::string path_;
  std::shared_ptr<const nlohmann::json> doc_;
};

// Authored template fields hold the path.
template <>
struct FieldCodec<Template> {
  static void Read(FieldIO& io, const nlohmann::json& j, Template& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const Template& v);
};

}  // namespace engine
