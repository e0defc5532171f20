/*
 * Maps each saved-game status to fixed text; the switch has no default, so a value outside the
 * enumerators ends as "UnknownStatus".
 */
#include "engine/gameservices/SavedGames.h"

namespace engine {

std::string_view SavedGames::StatusName(Status status) {
  switch (status) {
    case Status::Success: return "Success";
    case Status::TimeoutError: return "TimeoutError";
    case Status::InternalError: return "InternalError";
    case Status::AuthenticationError: return "AuthenticationError";
    case Status::BadInputError: return "BadInputError";
  }
  return "UnknownStatus";
}

}  // namespace engine
