#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "level/Props/Switches/SwitchEvent.h"

// A square wave: on for activeTimer seconds, off for deactiveTimer seconds, after an optional
// first delay. Rooms switch it off and start it again from the top.
class EventTimer : public engine::Component {
 public:
  SwitchEvent switchTriggered;
  float activeTimer = 3.0f;
  float deactiveTimer = 3.0f;
  float delay = 0.0f;
  bool startEnabled = true;
  bool isTriggered = false;
  float timerCooldown = 0.0f;
  float delayTimer = 0.0f;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<EventTimer>& ops);

  void Start() override;
  void Update() override;

  void OnRoomEntered();
  void OnRoomExited();

 private:
  void restart();
  void onPhase();
  void offPhase();
};
