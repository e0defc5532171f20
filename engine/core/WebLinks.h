#pragma once

#include <functional>
#include <string>

namespace engine {

// Hands web addresses to the platform (the browser). Where SDL cannot open one, the address is
// logged instead. Tests put their own opener in place of the platform's.
class WebLinks {
 public:
  using Opener = std::function<void(const std::string&)>;

  static void Open(const std::string& url);
  // Empty: the platform's.
  static Opener& opener();
  static void OpenWithPlatform(const std::string& url);
};

}  // namespace engine
