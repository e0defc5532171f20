#pragma once

#include "engine/core/Component.h"
#include "level/Props/Switches/SwitchEvent.h"

// A volume that sends true a moment after the hero enters; with resetOnExit it sends false when
// the hero leaves, otherwise it fires once and switches itself off.
class SwitchTrigger : public engine::Component {
 public:
  SwitchEvent switchTriggered;
  float delayBeforeActivate = 0.0f;
  bool resetOnExit = false;

  void Fields(engine::FieldIO& io) override;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void activate();
};
