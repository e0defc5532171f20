#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"

class AttackData;

// Hurts what stays inside on a cadence counted in physics steps; with an attack it hits
// characters through their hit handling.
class HurtToTouch : public KillOnEnterTrigger {
 public:
  int attackMask = -1;  // all layers
  std::shared_ptr<AttackData> attackData;
  float hurtSleep = 0.8f;

  // A collider inside, with the time since its last hurt.
  struct SleepEntry {
    engine::Ref<engine::Collider2D> collider;
    float time = 0.0f;
  };
  std::vector<SleepEntry> colliderSleepDict;

  void Fields(engine::FieldIO& io) override;
  void FixedUpdate() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

  void onTriggerEnter(engine::Collider2D& other) override;
  void onTriggerExit(engine::Collider2D& other) override;
  void attack(engine::Collider2D& other) override;

  bool IsInside(const engine::Collider2D& other) const;
};
