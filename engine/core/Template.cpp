#include "engine/core/Template.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const nlohmann::json>>& cache() {
  static std::map<std::string, std::shared_ptr<const nlohmann::json>> c;
  return c;
}
}  // namespace

Template Template::Load(const std::string& path) {
  Template t;
  t.path_ = path;
  auto& c = cache();
  if (auto it = c.find(path); it != c.end()) {
    t.doc_ = it->second;
    return t;
  }
  auto text = Files::ReadText(Paths::ContentFile(path));
  if (!text) {
    Log::Error("Template not found: " + path);
    return t;
  }
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("Template " + path + " is not valid JSON");
    return t;
  }
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    Log::Error("Template " + path + " has no \"root\" object");
    return t;
  }
  t.doc_ = std::make_shared<const nlohmann::json>(std::move(doc));
  c[path] = t.doc_;
  return t;
}

void Template::ClearCache() { cache().clear(); }

}  // namespace engine
