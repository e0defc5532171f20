#pragma once

#include <string>

namespace Velmora {

// The device's local date and time as the documents show it.
class DeviceTime {
 public:
  // "MM/dd/yyyy HH:mm:ss", the general date-and-time form that no language setting changes.
  static std::string Now();
};

}  // namespace Velmora
