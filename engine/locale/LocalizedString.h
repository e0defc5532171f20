#pragma once

#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class FieldIO;

// A reference to one entry of one string table, with the arguments its {0}-style slots take.
// Authored as {"table": ..., "entry": ...}.
struct LocalizedString {
  std::string table;
  std::string entry;
  std::vector<std::string> arguments;

  void Fields(FieldIO& io);
  bool IsEmpty() const { return table.empty() || entry.empty(); }
  // The text in the selected language (see StringDatabase::GetLocalizedStringAsync).
  Task<std::string> GetLocalizedStringAsync() const;
};

}  // namespace engine
