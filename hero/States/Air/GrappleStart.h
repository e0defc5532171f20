#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "hero/States/AState.h"

class GrappleHook;

// The throw: throws the hook on a press, stays while it is out, throws again on a fresh press
// once it is back, and counts throws that never hold anything.
class GrappleStart : public AState {
 public:
  std::string grappleAnimation;  // the throw, on track 1
  bool isGrappling = false;
  engine::Vector2 aimOnStart{};  // the last throw's direction (a zero aim turned straight up)
  float inputBufferTime = 0.16667f;  // how long a held hook button still counts as a press
  float inputBufferTimer = 0.0f;     // how long the hook button has been held

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  void ExitState(const InputData& input) override;
  // The hook-hold buffer, on its own physics step.
  void FixedUpdate() override;

  void Fire(const InputData& input);

 private:
  bool buffered() const { return inputBufferTimer > 0.0f && inputBufferTimer <= inputBufferTime; }
  GrappleHook* grappleHook() const;
};
