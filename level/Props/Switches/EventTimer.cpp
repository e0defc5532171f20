/*
 * Sends on and off signals in turn for as long as it is enabled. restart() clears the state and
 * either sends the first phase itself or leaves that to Update, which runs down the delay and then
 * flips the phase when timerCooldown is used up. Leaving the room stops Update and sends false, so
 * receivers are not left on.
 */
#include "level/Props/Switches/EventTimer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(EventTimer);

void EventTimer::Fields(engine::FieldIO& io) {
  io.Field("switchTriggered", switchTriggered);
  io.Field("activeTimer", activeTimer);
  io.Field("deactiveTimer", deactiveTimer);
  io.Field("delay", delay);
  io.Field("startEnabled", startEnabled);
}

void EventTimer::RegisterOperations(engine::OperationTable<EventTimer>& ops) {
  ops.Add("OnRoomEntered", &EventTimer::OnRoomEntered);
  ops.Add("OnRoomExited", &EventTimer::OnRoomExited);
}

void EventTimer::Start() { restart(); }

void EventTimer::OnRoomEntered() {
  SetEnabled(true);
  restart();
}

void EventTimer::OnRoomExited() {
  SetEnabled(false);
  switchTriggered.Invoke(false);
}

void EventTimer::restart() {
  isTriggered = false;
  timerCooldown = 0.0f;
  delayTimer = delay;
  // Starting off sends false at once, even before the delay. Starting on with a delay sends
  // nothing yet: the cooldown stays 0, so Update turns it on right after the delay.
  if (!startEnabled) {
    offPhase();
  } else if (delay <= 0.0f) {
    onPhase();
  }
}

void EventTimer::Update() {
  const float dt = engine::Time::deltaTime();
  if (delayTimer > 0.0f) {
    delayTimer -= dt;
    return;
  }
  timerCooldown -= dt;
  if (timerCooldown > 0.0f) return;
  if (isTriggered) {
    offPhase();
  } else {
    onPhase();
  }
}

// Adding the phase length to what is left keeps the wave from drifting with the frame length.
void EventTimer::onPhase() {
  isTriggered = true;
  switchTriggered.Invoke(true);
  // A phase that ran 0.02 s over leaves -0.02 here, so a 3 s phase is set to 2.98 s.
  timerCooldown += activeTimer;
}

void EventTimer::offPhase() {
  isTriggered = false;
  switchTriggered.Invoke(false);
  timerCooldown += deactiveTimer;
}
