/*
 * Runs a lever on top of FlipFlop. Each Update first stops the lever's own motion if the hook
 * holds it, then clamps it to its track, then compares the open and closed flags with isTriggered
 * to decide what to send, and last runs the base update. The clamp must come before the
 * comparison, because it can set those flags itself.
 */
#include "level/Props/Switches/WhipSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/Props/Hooks/WhipHookPullHook.h"

ENGINE_REGISTER_COMPONENT_DERIVED(WhipSwitch, FlipFlop);

void WhipSwitch::Fields(engine::FieldIO& io) {
  FlipFlop::Fields(io);
  io.Field("switchOpen", switchOpen);
  io.Field("isPermanent", isPermanent);
  io.Field("whipSwitchExtender", whipSwitchExtender);
}

void WhipSwitch::RegisterOperations(engine::OperationTable<WhipSwitch>& ops) {
  ops.Add<bool>("Open", &WhipSwitch::Open);
  ops.Add("ResetSwitch", &WhipSwitch::ResetSwitch);
}

void WhipSwitch::Start() {
  if (engine::GameObject* extender = whipSwitchExtender.get()) {
    if (auto* hook = extender->GetComponentInChildren<WhipHookPullHook>(true)) theWhipHook = engine::Ref<WhipHookPullHook>(hook);
  }
}

void WhipSwitch::Open(bool open) {
  FlipFlop::Open(open);
  isMoving = false;
}

void WhipSwitch::ResetSwitch() { Open(false); }

void WhipSwitch::Update() {
  WhipHookPullHook* hook = theWhipHook.get();
  // While held the lever moves only with its handle.
  if (hook && hook->whipAttached()) {
    isMoving = false;
    moveRequest = false;
  }
  keepInTrack();
  // isTriggered remembers that true was sent, so an open lever does not send it again each frame,
  // and false goes out only after a true.
  if (!isTriggered && isOpen) {
    switchOpen.Invoke(true);
    isTriggered = true;
  } else if (!isPermanent && !isClosed && !moveRequest && !isMoving) {
    Open(false);
  } else if (isTriggered && isClosed) {
    switchOpen.Invoke(false);
    isTriggered = false;
  }
  FlipFlop::Update();
}

void WhipSwitch::keepInTrack() {
  engine::GameObject* lever = objectToMove.get();
  if (!ready() || !lever) return;
  engine::Vector3 p = lever->transform().localPosition();
  // The sign lets one pair of tests serve levers that open either way. Closed at 0 and open at -2
  // gives -1: a lever at -2.5 yields -0.5 * -1 = 0.5, past the end, and goes back to -2.
  const float direction = movementOnActivate.x >= 0.0f ? 1.0f : -1.0f;
  bool stopped = false;
  if ((p.x - openPosition.x) * direction > 0.0f) {
    p.x = openPosition.x;
    isOpen = true;
    stopped = true;
  } else if ((p.x - closePosition.x) * direction < 0.0f) {
    p.x = closePosition.x;
    isClosed = true;
    stopped = true;
  }
  p.y = closePosition.y;
  lever->transform().SetLocalPosition(p);
  if (stopped) {
    // The tests above are strict, so a lever resting exactly on an end does not shake off a hook
    // that has just taken hold.
    if (WhipHookPullHook* hook = theWhipHook.get()) hook->SetWhipAttached(false);
  }
}
