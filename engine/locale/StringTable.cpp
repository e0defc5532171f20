/*
 * Turns a JSON document into an immutable key-to-text map: Parse validates and builds the table,
 * and the lookups then read it without changing it.
 */
#include "engine/locale/StringTable.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

StringTable::StringTable(std::string name, std::string localeCode, std::map<std::string, std::string> entries)
    : name_(std::move(name)), localeCode_(std::move(localeCode)), entries_(std::move(entries)) {}

// A null result means the whole document was refused. A non-null result may still come with a
// problem that lists the skipped entries, so callers must check both.
std::shared_ptr<StringTable> StringTable::Parse(std::string_view document, std::string name, std::string localeCode,
                                                std::string& problem) {
  const nlohmann::json root = nlohmann::json::parse(document, nullptr, false);
  if (root.is_discarded()) {
    problem = "the document is not valid JSON";
    return nullptr;
  }
  if (!root.is_object()) {
    problem = std::string("expected an object of entries, found ") + root.type_name();
    return nullptr;
  }
  std::map<std::string, std::string> entries;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!it.value().is_string()) {
      // One bad entry must not cost the rest of the table.
      if (!problem.empty()) problem += "; ";
      problem += "the entry \"" + it.key() + "\" is not a text";
      continue;
    }
    entries.emplace(it.key(), it.value().get<std::string>());
  }
  return std::make_shared<StringTable>(std::move(name), std::move(localeCode), std::move(entries));
}

const std::string* StringTable::Find(const std::string& entry) const {
  auto it = entries_.find(entry);
  // The pointer refers into the map and is valid only as long as the table lives; a holder must
  // keep the table's shared pointer.
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  // Keys come out in sorted order, because std::map iterates that way.
  for (const auto& [key, text] : entries_) keys.push_back(key);
  return keys;
}

}  // namespace engine
