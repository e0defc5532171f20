#pragma once

#include <string>

#include "engine/core/Time.h"
#include "engine/gameservices/GameServices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/GameHarness.h"

namespace resultstest {

inline constexpr const char* k_ResultsScene = "scenes/Level Complete.json";

// Game services made current for the test's length.
class ScopedGameServices {
 public:
  explicit ScopedGameServices(engine::GameServices& services) { engine::GameServices::SetCurrent(&services); }
  ~ScopedGameServices() { engine::GameServices::SetCurrent(nullptr); }
  ScopedGameServices(const ScopedGameServices&) = delete;
  ScopedGameServices& operator=(const ScopedGameServices&) = delete;
};

// The time scale put back when the test ends.
class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(float scale) : before_(engine::Time::timeScale()) { engine::Time::SetTimeScale(scale); }
  ~ScopedTimeScale() { engine::Time::SetTimeScale(before_); }
  ScopedTimeScale(const ScopedTimeScale&) = delete;
  ScopedTimeScale& operator=(const ScopedTimeScale&) = delete;

 private:
  float before_;
};

// A finger's tap on the middle of the rectangle, through the event system: down one frame, up
// the next, then gone.
inline void Tap(testsupport::GameHarness& game, const engine::RectTransform& target) {
  const engine::Rect r = target.rect();
  const engine::Vector2 middle = engine::UISystem::LocalToScreen(target, {r.x + r.width / 2, r.y + r.height / 2});
  engine::EventSystem* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  constexpr int k_Finger = engine::EventSystem::k_FirstTouchPointerId + 7;
  events->InjectPointer(k_Finger, middle, true);
  game.Frame();
  events->InjectPointer(k_Finger, middle, false);
  game.Frame();
  events->RemovePointer(k_Finger);
  game.Frame();
}

}  // namespace resultstest
