#pragma once

#include <vector>

#include "engine/core/Component.h"

// Holds the HUD's place: shown and hidden as a whole; the timer and the bot panel come later.
class HUDController : public engine::Component {
 public:
  void Toggle(bool isVisible);
  void ShowTimer(bool show);
  // The run's bot ids, and the previous checkpoint's list (none at a level start).
  void SetCollectedRobots(const std::vector<int>& collectedRobots,
                          const std::vector<int>* alreadyCollectedBots);
};
