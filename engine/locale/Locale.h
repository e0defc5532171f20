#pragma once

#include <string>

namespace engine {

// One language the game can show, known by its identifier code ("en", "fr", "pt-BR").
struct Locale {
  std::string code;

  bool operator==(const Locale&) const = default;
};

}  // namespace engine
