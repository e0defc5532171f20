#pragma once

#include <memory>
#include <vector>

#include "engine/camera/CameraTarget.h"
#include "engine/camera/IPositionOverrider.h"
#include "engine/camera/ISizeOverrider.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"

namespace engine {

class Camera;
class Transform;

// The 2D camera rig: drives the Camera on its own object. Each camera update it takes the
// influence-weighted midpoint of its targets, lets forward focus and the camera window move
// it, adds the offset, follows per axis with smoothing, clamps to the current room, and hands
// the result to the cinematics, the position overriders and the shake. The size starts as the
// camera's authored orthographic size; zooms change it, rooms and cinematics may replace it,
// and the size overriders have the last word.
class CameraRig : public Component {
 public:
  static constexpr float k_MinSize = 0.01f;  // an orthographic size never goes below this
  static constexpr Ease k_DefaultZoomEase = Ease::InOutSine;

  bool followHorizontal = true;
  bool followVertical = true;
  float horizontalFollowSmoothness = 0.15f;  // seconds to close most of the distance; 0 snaps
  float verticalFollowSmoothness = 0.15f;
  float offsetX = 0.0f;  // fractions of the half view, -1..1
  float offsetY = 0.0f;

  void Fields(FieldIO& io) override;
  void Awake() override;

  // The scene's first active rig, or none.
  static CameraRig* Find();

  // Targets. A duration of 0 applies the influence at once; otherwise it changes linearly.
  std::shared_ptr<CameraTarget> AddCameraTarget(Transform& target, float targetInfluenceH = 1.0f,
                                                float targetInfluenceV = 1.0f, float duration = 0.0f,
                                                Vector2 targetOffset = {});
  void AdjustCameraTargetInfluence(const std::shared_ptr<CameraTarget>& target, float influenceH, float influenceV,
                                   float duration = 0.0f);
  void AdjustCameraTargetInfluence(Transform& target, float influenceH, float influenceV, float duration = 0.0f);
  // Fades the target's influence to 0 over the duration, then drops it.
  void RemoveCameraTarget(Transform& target, float duration = 0.0f);
  void RemoveAllCameraTargets(float duration = 0.0f);
  std::shared_ptr<CameraTarget> GetCameraTarget(const Transform& target) const;
  const std::vector<std::shared_ptr<CameraTarget>>& cameraTargets() const { return targets_; }
  // The influence-weighted midpoint of the live targets (the camera's position when none pulls).
  Vector2 TargetsMidPoint() const;

  void MoveCameraInstantlyToPosition(Vector2 position);
  // Centres on the targets, puts the size back to the authored one, resets the extensions.
  void Reset(bool centerOnTargets = true, bool resetSize = true, bool resetExtensions = true);

  // Changes the rig's orthographic half height by amount (negative zooms in) over the duration.
  void Zoom(float amount, float duration = 1.0f, Ease ease = k_DefaultZoomEase);
  void UpdateScreenSize(float newSize, float duration = 0.0f, Ease ease = k_DefaultZoomEase);
  bool isZooming() const { return zoomActive_; }

  void AddSizeOverrider(Ref<ISizeOverrider> overrider);
  void RemoveSizeOverrider(const ISizeOverrider* overrider);
  void AddPositionOverrider(Ref<IPositionOverrider> overrider);
  void RemovePositionOverrider(const IPositionOverrider* overrider);

  Camera* camera() const;
  float aspect() const;
  // The view's size in world units at the size last applied.
  Vector2 ScreenSizeInWorldCoordinates() const;
  // The rig's own size (zooms included, overriders not) and the size last given to the camera.
  float rigSize() const { return size_; }
  float appliedSize() const { return appliedSize_; }
  float startSize() const { return startSize_; }
  // The followed position (before cinematics, overriders and shake).
  Vector2 position() const { return position_; }

  // One camera update; the camera system calls it with the scaled frame time.
  void UpdateRig(float deltaTime);
  // Makes sure the rig has read its camera; extensions call it from their creation step.
  void EnsureSetUp();

 private:
  void advanceTargets(float deltaTime);
  void advanceZoom(float deltaTime);
  // The targets' influence-weighted positions and the total influence on each axis.
  struct InfluenceSums {
    Vector2 weighted{};
    float horizontal = 0.0f;
    float vertical = 0.0f;
  };
  InfluenceSums influenceSums() const;
  Vector2 pullPoint() const;
  void writeCamera(Vector2 position, float size);

  std::vector<std::shared_ptr<CameraTarget>> targets_;
  std::vector<Ref<ISizeOverrider>> sizeOverriders_;
  std::vector<Ref<IPositionOverrider>> positionOverriders_;
  Vector2 position_{};
  Vector2 velocity_{};
  Vector2 lastWritten_{};
  float size_ = 5.0f;
  float startSize_ = 5.0f;
  float appliedSize_ = 5.0f;
  float zoomFrom_ = 0.0f;
  float zoomTo_ = 0.0f;
  float zoomElapsed_ = 0.0f;
  float zoomDuration_ = 0.0f;
  Ease zoomEase_ = k_DefaultZoomEase;
  bool zoomActive_ = false;
  bool setUp_ = false;
  bool written_ = false;
  bool warnedNoCamera_ = false;
};

}  // namespace engine
