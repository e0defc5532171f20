#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine
class AnchorSwitch;
class TriggerWarp;

// What the two doors of a warp share: a panel that slides up to open, a trigger the hero walks
// into, and the anchor switch that opens the door.
class WarpDoor : public engine::Component {
 public:
  static constexpr float k_OpenY = 4.0f;  // the panel's local y when open; closed is 0

  engine::Ref<engine::GameObject> doorTransform;
  engine::Ref<AnchorSwitch> doorSwitch;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Opens the panel, and with enableTrigger lets the hero in.
  void OpenDoor(bool enableTrigger);
  void CloseDoor();
  bool triggerEnabled() const;

  // The pair's entrance: this door or the one that names it as its far door.
  virtual TriggerWarp* entrance() = 0;

 protected:
  // The hero walked in through an open trigger while the pair was not warping.
  virtual void enteredDoor() = 0;
  // False for a door that must stay shut (it could not take the hero anywhere).
  virtual bool canOpen() const { return true; }
  // False while the door must neither open nor close.
  virtual bool doorMoves() const { return true; }
  void setTriggerEnabled(bool on);

 private:
  void onSwitch(bool value);
  void movePanel(float localY);

  engine::Ref<engine::Collider2D> trigger_;
  engine::Ref<AnchorSwitch> listenedSwitch_;
  engine::Event<bool>::Id switchListener_ = 0;
  engine::TweenHandle panelTween_;
};
