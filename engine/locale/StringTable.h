#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The texts of one table in one language, by entry key. Read from a JSON object that maps each
// entry key to its text.
class StringTable {
 public:
  StringTable(std::string name, std::string localeCode, std::map<std::string, std::string> entries);

  // Null with the reason in problem when the document is not an object of texts. Touches no
  // shared state, so a worker thread may parse.
  static std::shared_ptr<StringTable> Parse(std::string_view document, std::string name, std::string localeCode,
                                            std::string& problem);

  const std::string& name() const { return name_; }
  const std::string& localeCode() const { return localeCode_; }
  // The entry's text, or null when the table lacks it.
  const std::string* Find(const std::string& entry) const;
  std::vector<std::string> Keys() const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::string name_;
  std::string localeCode_;
  std::map<std::string, std::string> entries_;
};

}  // namespace engine
