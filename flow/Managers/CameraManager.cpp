/*
 * Fixes the camera's size, depth and room transitions when it wakes, then supplies that size
 * whenever the rig asks for an override. Awake computes the size before registering with the rig,
 * and OnDestroy takes the registration back. Screen shake is set from the settings in Start and
 * can be switched later.
 */
#include "flow/Managers/CameraManager.h"

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRooms.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/ForwardFocus.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/Managers/GameManager.h"

ENGINE_REGISTER_COMPONENT_DERIVED(CameraManager, CameraRigExtension);

void CameraManager::Fields(engine::FieldIO& io) {
  io.Field("BGPlate", BGPlate);
  io.Field("BGOverlay", BGOverlay);
  io.Field("BGPosition", BGPosition);
  io.Field("sizeOverrideOrder", sizeOverrideOrder);
}

float CameraManager::FitSize(engine::Vector2 viewSize, float aspect) {
  const float w = VIEW_SIZE.x;
  const float h = VIEW_SIZE.y;
  // Picks the half-height at which neither side shows more than VIEW_SIZE. If VIEW_SIZE were 32 by
  // 18, a 20 by 10 view of aspect 2 would be limited by width, 32 / 2 * 0.5 = 8, while a 15 by 10
  // view would get 18 * 0.5 = 9. Unusable measurements fall back to the height.
  if (viewSize.x > 0.0f && viewSize.y > 0.0f && aspect > 0.0f && w / viewSize.x < h / viewSize.y)
    return w / aspect * 0.5f;
  return h * 0.5f;
}

void CameraManager::Awake() {
  CameraRigExtension::Awake();
  forwardFocus = GetComponent<engine::ForwardFocus>();
  engine::CameraRig* cameraRig = rig();
  if (cameraRig) {
    screenSize = FitSize(cameraRig->ScreenSizeInWorldCoordinates(), cameraRig->aspect());
    cameraRig->AddSizeOverrider(engine::Ref<engine::ISizeOverrider>(this, this));
  }
  engine::Transform& t = cameraRig ? cameraRig->transform() : transform();
  const engine::Vector3 at = t.position();
  t.SetPosition({at.x, at.y, zDistance});
  if (engine::SpriteRenderer* plate = BGPlate.get()) plate->transform().SetLocalPosition(BGPosition);
  if (engine::SpriteRenderer* overlay = BGOverlay.get()) overlay->transform().SetLocalPosition(BGPosition);
  engine::CameraRooms* rooms = cameraRig ? cameraRig->gameObject().GetComponent<engine::CameraRooms>() : nullptr;
  if (rooms) {
    for (engine::CameraRoom& room : rooms->rooms) {
      // Replaces whatever the rooms were authored with; with fitting and zoom off, they leave the
      // size to OverrideSize.
      room.transitionDuration = k_RoomTransitionSeconds;
      room.transitionEaseType = engine::Ease::InOutSine;
      room.scaleCameraToFitRoom = false;
      room.zoom = false;
    }
  }
}

void CameraManager::Start() {
  GameManager* manager = GameManager::instance.get();
  engine::CameraRig* cameraRig = rig();
  auto* shake = cameraRig ? cameraRig->gameObject().GetComponent<engine::CameraShake>() : nullptr;
  if (shake && manager) shake->SetEnabled(manager->Settings().ScreenShakeEnabled);
}

void CameraManager::OnDestroy() {
  if (engine::CameraRig* cameraRig = rig()) cameraRig->RemoveSizeOverrider(this);
}

float CameraManager::OverrideSize(float /*deltaTime*/, float originalSize) {
  // Disabling this component hands the size back to the rig without unregistering.
  return enabled() ? screenSize : originalSize;
}

void CameraManager::SetForwardFocusEnabled(bool enabled) {
  // Changes only whether influence is kept on stopping; the focus component itself stays enabled
  // or disabled as it was.
  if (engine::ForwardFocus* focus = forwardFocus.get()) focus->maintainInfluenceOnStop = enabled;
}

void CameraManager::ApplyScreenShake(bool enabled) {
  engine::CameraRig* cameraRig = engine::CameraRig::Find();
  if (!cameraRig) return;
  if (auto* shake = cameraRig->gameObject().GetComponent<engine::CameraShake>()) shake->SetEnabled(enabled);
}
