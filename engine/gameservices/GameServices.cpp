#include "engine/gameservices/GameServices.h"

#include "engine/gameservices/DesktopGameServices.h"

namespace engine {
namespace {
GameServices* g_current = nullptr;

GameServices& platformServices() {
  static DesktopGameServices services;
  return services;
}
}  // namespace

std::string_view GameServices::SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::InternalError: return "InternalError";
  }
  return "UnknownStatus";
}

GameServices& GameServices::Current() { return g_current ? *g_current : platformServices(); }

void GameServices::SetCurrent(GameServices* services) { g_current = services; }

}  // namespace engine
