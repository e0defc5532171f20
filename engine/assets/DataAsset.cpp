/*
 * Turns JSON text into a DataAsset of the type it names. RegisterType puts a maker for each type
 * into one table shared by the process; FromJson checks the document, has Create look its type up
 * there, then names the asset and lets its own Fields() read the "fields" object. A type must
 * therefore be registered before a document that names it is read.
 */
#include "engine/assets/DataAsset.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuildContext.h"

namespace engine {
namespace {
std::map<std::string, std::function<std::shared_ptr<DataAsset>()>, std::less<>>& factories() {
  // Built on first call, so registrations run by static initialisers in other source files find a
  // live map whatever order they run in.
  static std::map<std::string, std::function<std::shared_ptr<DataAsset>()>, std::less<>> f;
  return f;
}
}  // namespace

void DataAsset::Fields(FieldIO&) {}

bool DataAsset::add(std::string typeName, std::function<std::shared_ptr<DataAsset>()> create) {
  // A second registration under the same name replaces the first.
  factories().insert_or_assign(std::move(typeName), std::move(create));
  return true;
}

std::shared_ptr<DataAsset> DataAsset::Create(std::string_view typeName) {
  auto& f = factories();
  auto it = f.find(typeName);
  if (it == f.end()) {
    Log::Error("Unknown data asset type '" + std::string(typeName) + "'");
    return nullptr;
  }
  auto asset = it->second();
  asset->typeName_ = it->first;
  return asset;
}

std::shared_ptr<DataAsset> DataAsset::FromJson(std::string_view text, const std::string& source) {
  // The false argument turns parse exceptions off: bad text yields a discarded value, tested next.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Data asset " + source + " is not a valid JSON object");
    return nullptr;
  }
  auto type = doc.find("type");
  if (type == doc.end() || !type->is_string()) {
    Log::Error("Data asset " + source + " has no \"type\" string");
    return nullptr;
  }
  auto asset = Create(type->get<std::string>());
  if (!asset) {
    Log::Error("Data asset " + source + " could not be made");
    return nullptr;
  }
  asset->name_ = doc.value("name", std::string());
  if (asset->name_.empty()) {
    // Like a file's own name: the last path part without its extension.
    auto slash = source.find_last_of('/');
    std::string base = slash == std::string::npos ? source : source.substr(slash + 1);
    // "sets/pad.json" gives "pad.json", then "pad"; with no dot the whole part is kept.
    asset->name_ = base.substr(0, base.find_last_of('.'));
  }
  nlohmann::json fields = doc.value("fields", nlohmann::json::object());
  SceneBuildContext context(source);
  FieldIO io(FieldIO::Mode::Read, fields, context, "fields");
  asset->Fields(io);
  io.WarnUnvisited({});
  return asset;
}

}  // namespace engine
