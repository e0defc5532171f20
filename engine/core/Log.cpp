/*
 * Sends log lines to standard error through one shared spdlog logger and copies them to the
 * innermost live LogCapture. Write is the common path: it records the line for the capture first,
 * then drops it if it is below the minimum level. Captures form a stack linked through outer, with
 * g_captureMutex guarding its top.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/LogCapture.h"

namespace engine {
namespace {

std::atomic<LogLevel> g_minimum{LogLevel::Info};
LogCapture* g_capture = nullptr;
// Files and tasks log from worker threads too.
std::mutex g_captureMutex;

// Built on first use; a function-local static is initialised once even when several threads log
// first.
spdlog::logger& logger() {
  static std::shared_ptr<spdlog::logger> instance = [] {
    auto made = std::make_shared<spdlog::logger>("velmora", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    made->set_pattern("[%l] %v");
    made->set_level(spdlog::level::info);
    return made;
  }();
  return *instance;
}

spdlog::level::level_enum toSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
  {
    // Recording comes ahead of the level test: with the minimum at Error, a Warning is still
    // captured but not printed. The lock is released before the output.
    std::lock_guard lock(g_captureMutex);
    if (g_capture) g_capture->entries.push_back(LogEntry{level, std::string(message), std::string(context)});
  }
  if (level < g_minimum) return;
  if (context.empty()) {
    // The message goes in as an argument, so braces in it print as they are.
    logger().log(toSpd(level), "{}", message);
  } else {
    logger().log(toSpd(level), "{} (on {})", message, context);
  }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message, {}); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message, {}); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message, {}); }

void Log::SetLevel(LogLevel minimum) {
  g_minimum = minimum;
  logger().set_level(toSpd(minimum));
}

LogLevel Log::Level() { return g_minimum; }

// Matching is exact and case-sensitive; on failure out keeps its old value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  if (text == "info") { out = LogLevel::Info; return true; }
  if (text == "warning" || text == "warn") { out = LogLevel::Warning; return true; }
  if (text == "error") { out = LogLevel::Error; return true; }
  return false;
}

LogCapture::LogCapture() {
  std::lock_guard lock(g_captureMutex);
  outer = g_capture;
  g_capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(g_captureMutex);
  // Relies on captures ending in reverse order of creation, as scoped locals do. The outer one
  // then receives these lines, having got none while this one was on top.
  g_capture = outer;
  if (outer) outer->entries.insert(outer->entries.end(), entries.begin(), entries.end());
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const auto& e : entries) {
    if (e.level == level && e.message.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
