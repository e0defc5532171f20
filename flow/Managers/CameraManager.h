#pragma once

#include "engine/camera/CameraRigExtension.h"
#include "engine/camera/ISizeOverrider.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class ForwardFocus;
class SpriteRenderer;
}  // namespace engine

// Pins the view to a fixed area of the world whatever the screen's shape, sets up the background
// plates and the rooms' transitions, and switches the shake by the player's settings. Level
// objects that move or zoom the camera themselves (the exit, the boss's pulls, warps) switch this
// component off while they do: while it is off the rig's own size (its zooms) is used.
class CameraManager : public engine::CameraRigExtension, public engine::ISizeOverrider {
 public:
  static constexpr engine::Vector2 VIEW_SIZE{64.0f, 36.0f};
  static constexpr float zDistance = -31.163f;
  static constexpr float k_RoomTransitionSeconds = 0.65f;

  engine::Ref<engine::SpriteRenderer> BGPlate;
  engine::Ref<engine::SpriteRenderer> BGOverlay;
  engine::Vector3 BGPosition{0.0f, 0.0f, 1000.0f};
  float screenSize = 18.0f;
  int sizeOverrideOrder = 9999;
  engine::Ref<engine::ForwardFocus> forwardFocus;

  // The orthographic half height that fits the view area inside a view of this size and aspect:
  // exactly 64 across on screens wider than 16:9, exactly 36 high on all others.
  static float FitSize(engine::Vector2 viewSize, float aspect);

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  float OverrideSize(float deltaTime, float originalSize) override;
  int SOOrder() const override { return sizeOverrideOrder; }
  void SetSOOrder(int order) { sizeOverrideOrder = order; }

  // Whether the forward focus keeps its lead when the hero stops.
  void SetForwardFocusEnabled(bool enabled);
  // Switches the rig's shake on or off; the settings call it through their hook.
  static void ApplyScreenShake(bool enabled);
};
