/*
 * Loads JSON templates by path and shares each cached document among the Template values loaded
 * from it. The field codec loads a template from an authored path and writes just the path back.
 */
#include "engine/core/Template.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {
// The key is the path exactly as passed in, so two spellings of one file get two entries.
std::map<std::string, std::shared_ptr<const nlohmann::json>>& cache() {
  static std::map<std::string, std::shared_ptr<const nlohmann::json>> c;
  return c;
}
}  // namespace

// Load keeps a document only when it has an object under "root", which this const lookup requires
// to be present.
const nlohmann::json* Template::root() const { return doc_ ? &(*doc_)["root"] : nullptr; }

void FieldCodec<Template>::Read(FieldIO& io, const nlohmann::json& j, Template& v, const std::string& where) {
  // Null clears the field, while a value of another wrong type reports an error and leaves v as it
  // was.
  if (j.is_null()) {
    v = Template();
    return;
  }
  if (!j.is_string()) {
    io.Error(where, std::string("expected a template path, found ") + j.type_name());
    return;
  }
  // Assigned even when loading fails: the result is invalid but keeps its path, so writing the
  // field back does not lose it.
  v = Template::Load(j.get<std::string>());
  if (!v.valid()) io.Error(where, "template '" + j.get<std::string>() + "' could not be loaded");
}

void FieldCodec<Template>::Write(FieldIO&, nlohmann::json& j, const Template& v) {
  if (v.path().empty()) {
    j = nullptr;
  } else {
    j = v.path();
  }
}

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
  // The false turns parse exceptions off; bad JSON comes back as a discarded value.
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
  // Failures return earlier and are not cached, so the next Load tries the file again.
  c[path] = t.doc_;
  return t;
}

// Templates still held keep their documents alive through the shared pointer.
void Template::ClearCache() { cache().clear(); }

}  // namespace engine
