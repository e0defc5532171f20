#include "app/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The first call stands in for the launch where the kernel's record cannot be read.
const auto g_firstSeen = std::chrono::steady_clock::now();

// The start time in /proc/self/stat (field 22, clock ticks since boot) against the boot clock.
bool kernelStart(double& seconds) {
  std::ifstream stat("/proc/self/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  // The name in parentheses may hold spaces; the fields after it are plain numbers.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  // After the name: state is field 3, start time field 22.
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return false;
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return false;
  char* end = nullptr;
  const double started = std::strtod(field.c_str(), &end) / static_cast<double>(ticks);
  if (end == field.c_str()) return false;
  seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
  return seconds >= 0.0;
}

}  // namespace

double ProcessClock::SecondsSinceStart() {
  double seconds = 0.0;
  if (kernelStart(seconds)) return seconds;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_firstSeen).count();
}
