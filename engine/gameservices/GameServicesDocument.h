#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/gameservices/GameServicesAccount.h"

namespace engine {

// The text form of a game-services account, as the desktop stand-in keeps it in its document:
// one JSON object with "remembersSignIn", "profiles" (user id to name), "achievements" (id and
// completed), "leaderboards" (board id to rows of user id and value, best first) and
// "savedGames" (name to description, played seconds and the data as text, or as hex digits
// when it is not UTF-8 text).
class GameServicesDocument {
 public:
  // Far above what three saves, their settings and the boards need.
  static constexpr std::size_t k_MaxBytes = 16 * 1024 * 1024;
  static constexpr int k_MaxDepth = 16;

  static std::string Write(const GameServicesAccount& account);
  // None, with the reason in *error, when the text is not a document this class wrote: not JSON,
  // too large or too deep, or a member of the wrong kind.
  static std::optional<GameServicesAccount> Read(std::string_view text, std::string* error);
};

}  // namespace engine
