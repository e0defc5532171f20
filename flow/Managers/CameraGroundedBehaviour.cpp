/*
 * Shrinks the camera window's height a little each frame while the hero is grounded or in the
 * GrappleAttach state, and restores the authored height in one step otherwise. Start must read
 * that height before Update begins to change it. Without a window, Update does nothing.
 */
#include "flow/Managers/CameraGroundedBehaviour.h"

#include <algorithm>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraWindow.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "flow/Managers/GameManager.h"
#include "hero/Hero.h"
#include "hero/States/Air/GrappleAttach.h"
#include "hero/States/StateMachine.h"

ENGINE_REGISTER_COMPONENT_DERIVED(CameraGroundedBehaviour, CameraRigExtension);

void CameraGroundedBehaviour::Fields(engine::FieldIO& io) { io.Field("groundedRate", groundedRate); }

void CameraGroundedBehaviour::Start() {
  if (GameManager* manager = GameManager::instance.get()) target = engine::Ref<Character>(manager->hero.get());
  engine::CameraRig* cameraRig = rig();
  engine::CameraWindow* window = GetComponent<engine::CameraWindow>();
  if (!window && cameraRig) window = cameraRig->gameObject().GetComponent<engine::CameraWindow>();
  cameraWindow = window;
  if (window) cameraWindowHeight = window->height();
}

float CameraGroundedBehaviour::NextHeight(float current, float authored, bool settled, float deltaTime, float rate) {
  if (!settled) return authored;
  // At a height of 4, a rate of 1 and a 0.02 second frame, the result is 4 - 4 * 0.02 = 3.92. The
  // clamp stops a long frame from carrying the height below 0.
  const float share = std::clamp(deltaTime * rate, 0.0f, 1.0f);
  return current - current * share;
}

bool CameraGroundedBehaviour::isSettled() const {
  const Character* hero = target.get();
  if (!hero) return false;
  if (hero->IsGrounded()) return true;
  const StateMachine* machine = hero->stateMachine.get();
  const AState* state = machine ? machine->currentState.get() : nullptr;
  // The cast yields null for a null state too, so a missing machine or state counts as not
  // settled.
  return dynamic_cast<const GrappleAttach*>(state) != nullptr;
}

void CameraGroundedBehaviour::Update() {
  engine::CameraWindow* window = cameraWindow.get();
  if (!window) return;
  window->SetHeight(
      NextHeight(window->height(), cameraWindowHeight, isSettled(), engine::Time::deltaTime(), groundedRate));
}
