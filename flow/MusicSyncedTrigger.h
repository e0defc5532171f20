#pragma once

#include <functional>

#include "flow/MusicTrigger.h"

// A music trigger made at run time by the auto-scrolling camera: the music part acts on every
// contact of the hero, the auto-scroll restart on the first one only.
class MusicSyncedTrigger : public MusicTrigger {
 public:
  // Calls the auto-scroll that made this trigger back with its waypoint entry.
  std::function<void()> onSyncedTrigger;
  bool wasTriggeredOnce = false;

  void OnTriggerEnter(engine::GameObject& other) override;
};
