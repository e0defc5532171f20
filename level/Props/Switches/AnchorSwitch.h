#pragma once

#include <string>

#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "level/Props/Hooks/Anchor.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class GameObject;
}

// An anchor that is also a switch: pulling it with the hook slides its handle down and sends the
// signal; unless permanent it resets a moment after the hook lets go.
class AnchorSwitch : public Anchor {
 public:
  static constexpr float activateDuration = 0.3f;
  static constexpr float defaultPos = -1.3f;  // the handle's local y at rest
  static constexpr float activePos = -2.0f;   // the handle's local y when pulled

  SwitchEvent switchTriggered;
  bool startEnabled = false;
  bool sendResetEvents = true;
  bool reverse = false;  // pulling sends false, a reset true
  bool isPermanent = true;
  float resetTime = 0.5f;
  engine::Ref<engine::GameObject> bottomPiece;  // optional: the pulled handle, where the hook sticks
  std::string activateSound;                    // optional
  bool isTriggered = false;
  float resetTimer = 0.0f;
  bool resetPending = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<AnchorSwitch>& ops);

  void Awake() override;
  engine::Vector3 GetAttachPoint() override;
  void UpdateWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;
  void Update() override;
  void OnDestroy() override;

  // Deactivates an activated switch when asked to (warps do after they move the hero).
  void Reset(bool deactivateRequested);

 protected:
  void activate();
  void deactivate();

 private:
  // Slides the handle (when there is one); with sendAtEnd the value is sent once it arrives, or at
  // once without a handle.
  void moveHandle(float localY, bool value, bool sendAtEnd);
};
