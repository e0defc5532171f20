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

GameServices& GameServices::Current() { return g_current ? *g_current : platformServices(); }

void GameServices::SetCurrent(GameServices* services) { g_current = services; }

}  // namespace engine
