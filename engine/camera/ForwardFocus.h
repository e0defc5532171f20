#pragma once

#include "engine/camera/CameraRigExtension.h"
#include "engine/math/Vector2.h"

namespace engine {

// Leads the camera in the direction the targets move, by a fraction of the half view. When the
// targets stop, the lead goes back to 0 unless maintainInfluenceOnStop is set.
class ForwardFocus : public CameraRigExtension {
 public:
  float horizontalFocus = 0.25f;  // fraction of the half view width
  float verticalFocus = 0.0f;     // fraction of the half view height
  float transitionSmoothness = 0.5f;  // seconds to close most of the lead's change; 0 snaps
  float velocityThreshold = 0.5f;     // world units per second below which the targets count as stopped
  bool maintainInfluenceOnStop = false;

  void Fields(FieldIO& io) override;
  void OnReset() override;

  // The lead to add this update, given the targets' midpoint.
  Vector2 Step(float deltaTime, Vector2 midPoint, Vector2 viewSize);
  Vector2 currentFocus() const { return focus_; }

 private:
  Vector2 focus_{};
  Vector2 direction_{};
  Vector2 lastMidPoint_{};
  bool hasLast_ = false;
};

}  // namespace engine
