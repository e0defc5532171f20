/*
 * Slides the wall's left part between two local positions recorded in Awake, and runs the
 * particles only while the wall is shown or sliding in. Awake starts it hidden; HideLeft does all
 * later moves.
 */
#include "flow/Managers/CameraDeathTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(CameraDeathTrigger);

void CameraDeathTrigger::Fields(engine::FieldIO& io) { io.Field("leftTrigger", leftTrigger); }

void CameraDeathTrigger::RegisterOperations(engine::OperationTable<CameraDeathTrigger>& ops) {
  ops.Add<bool>("HideLeft", &CameraDeathTrigger::HideLeft);
  ops.Add("Activate", &CameraDeathTrigger::Activate);
  ops.Add("Deactivate", &CameraDeathTrigger::Deactivate);
}

void CameraDeathTrigger::Awake() {
  if (engine::GameObject* left = leftTrigger.get()) {
    leftStartLocalPos = left->transform().localPosition();
    // The authored position is the shown one; with x at -8, the hidden x is -8 - 10 = -18.
    leftHiddenLocalPos = leftStartLocalPos + engine::Vector3{-k_HiddenOffset, 0.0f, 0.0f};
    left->transform().SetLocalPosition(leftHiddenLocalPos);
  }
  particles = GetComponentInChildren<engine::ParticleSystem>(true);
  if (engine::ParticleSystem* p = particles.get()) p->Stop();
}

void CameraDeathTrigger::HideLeft(bool hide) {
  engine::GameObject* left = leftTrigger.get();
  if (!left) return;
  // Ends a slide still in progress, so that two opposite moves do not pull on the same transform.
  engine::Tweens::Kill(left->transform());
  if (engine::ParticleSystem* p = particles.get()) {
    if (hide) {
      p->Stop();
    } else {
      p->Play();
    }
  }
  engine::Tweens::LocalMove(left->transform(), hide ? leftHiddenLocalPos : leftStartLocalPos, k_SlideSeconds);
}

void CameraDeathTrigger::OnDestroy() {
  // The left part's slide must not go on once its wall is gone.
  if (engine::GameObject* left = leftTrigger.get()) engine::Tweens::Kill(left->transform());
}
