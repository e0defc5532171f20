/*
 * Formats the current local time with a fixed numeric pattern, and gives an empty string when the
 * local-time conversion fails.
 */
#include "foundation/FileSystem/DeviceTime.h"

#include <ctime>

namespace Velmora {

std::string DeviceTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return std::string(text, length);
}

}  // namespace Velmora
