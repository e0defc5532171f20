#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "hero/Attributes/WhipHookType.h"
#include "hero/States/AState.h"

class GrappleHook;
class Hero;
class IWhipHook;

// Holding with the hook: runs the held object's side of the contract every step. An object that
// pulls the hero switches gravity off, tilts the hero toward it and hangs it there on arrival; the
// hook lets go when the hero is pushed away from it while touching something.
class GrappleAttach : public AState {
 public:
  std::string pullHeroAnim;      // body loop while pulled by the object
  std::string pullAnchorAnim;    // body loop while pulling an object
  std::string grappleHangAnim;   // body loop on arrival
  std::string reachedAnchorSound;
  bool isAttached = false;
  engine::Vector2 moveVector{};  // the attach point minus the hero's static grapple point
  float prevSqrDistance = std::numeric_limits<float>::infinity();
  float breakDistanceFudge = 0.3f;  // growth per step (squared units) that counts as pushed away
  float timeToBreak = 0.1f;
  float breakTimer = 0.0f;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  void ExitState(const InputData& input) override;

 private:
  // True (after stopping the hook) when the anchor is gone or has let go.
  bool released();
  void pullHeroStep(Hero& h, IWhipHook& anchor, float dt);
  void stuckTest(Hero& h, IWhipHook& anchor, float dt);
  GrappleHook* grappleHook() const;
};
