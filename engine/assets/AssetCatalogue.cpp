/*
 * Turns the catalogue text into a list of checked rows and answers lookups by walking that list.
 * Parse drops bad rows one at a time, using Find on the rows kept so far to spot repeated
 * addresses. Lookups hand out pointers into the list, so they hold only while that catalogue is
 * neither replaced nor destroyed.
 */
#include "engine/assets/AssetCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

AssetCatalogue AssetCatalogue::Parse(std::string_view text, const std::string& source) {
  AssetCatalogue catalogue;
  // The false turns parse exceptions off; bad text comes back as a discarded value instead.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("Asset catalogue " + source + " is not valid JSON; no addresses are known");
    return catalogue;
  }
  // The order matters: indexing a document that is not an object would throw.
  if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
    Log::Error("Asset catalogue " + source + " has no \"assets\" list; no addresses are known");
    return catalogue;
  }
  const auto& rows = doc["assets"];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const std::string where = source + ": assets/" + std::to_string(i);
    // A missing field and one of the wrong type both give an empty string, so one emptiness test
    // below rejects either.
    auto text_of = [&row](const char* name) -> std::string {
      auto it = row.find(name);
      return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (!row.is_object()) {
      Log::Error(where + ": expected an object, the row is skipped");
      continue;
    }
    AssetEntry entry;
    entry.address = text_of("address");
    entry.path = text_of("path");
    entry.type = text_of("type");
    if (entry.address.empty() || entry.path.empty() || entry.type.empty()) {
      Log::Error(where + ": \"address\", \"path\" and \"type\" must be non-empty strings, the row is skipped");
      continue;
    }
    // A null counts as no labels and is not an error.
    if (auto labels = row.find("labels"); labels != row.end() && !labels->is_null()) {
      if (!labels->is_array()) {
        Log::Error(where + ": \"labels\" must be a list of strings; '" + entry.address + "' has no labels");
      } else {
        for (const auto& label : *labels) {
          if (label.is_string()) {
            entry.labels.push_back(label.get<std::string>());
          } else {
            Log::Error(where + ": a label of '" + entry.address + "' is not a string and is ignored");
          }
        }
      }
    }
    // A row skipped earlier does not claim its address, so a later valid row can still take it.
    if (catalogue.Find(entry.address)) {
      Log::Error(where + ": address '" + entry.address + "' is listed twice; the first row keeps it");
      continue;
    }
    catalogue.entries_.push_back(std::move(entry));
  }
  return catalogue;
}

// Compares exactly, including case, and gives null for an unknown address.
const AssetEntry* AssetCatalogue::Find(std::string_view address) const {
  for (const auto& e : entries_) {
    if (e.address == address) return &e;
  }
  return nullptr;
}

// An unknown label gives an empty list.
std::vector<const AssetEntry*> AssetCatalogue::WithLabel(const std::string& label) const {
  std::vector<const AssetEntry*> found;
  for (const auto& e : entries_) {
    if (e.HasLabel(label)) found.push_back(&e);
  }
  return found;
}

}  // namespace engine
