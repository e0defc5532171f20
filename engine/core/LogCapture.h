#pragma once

#include <string_view>
#include <vector>

#include "engine/core/LogEntry.h"

namespace engine {

// Collects every log line written while it lives, so tests can assert on them.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries; }
  // Lines at this level whose message contains the text.
  int Count(LogLevel level, std::string_view text = {}) const;
  bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
  void Clear() { entries.clear(); }

 private:
  friend class Log;
  std::vector<LogEntry> entries;
  LogCapture* outer = nullptr;
};

}  // namespace engine
