#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;
class Object;

// Making tweens. Every tween starts playing on the next tween update, on scaled time, with
// Tween::k_DefaultEase; end values are fixed now and start values on the first play.
// Transform tweens target the transform (kill them with Kill(transform)) and die with its object.
class Tweens {
 public:
  static TweenHandle Move(Transform& target, Vector3 to, float duration);
  static TweenHandle MoveX(Transform& target, float to, float duration);
  static TweenHandle MoveY(Transform& target, float to, float duration);
  static TweenHandle MoveZ(Transform& target, float to, float duration);
  static TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
  static TweenHandle LocalMoveX(Transform& target, float to, float duration);
  static TweenHandle LocalMoveY(Transform& target, float to, float duration);
  static TweenHandle LocalMoveZ(Transform& target, float to, float duration);
  // Rotation about z, degrees.
  static TweenHandle Rotate(Transform& target, float degrees, float duration);
  static TweenHandle LocalRotate(Transform& target, float degrees, float duration);
  static TweenHandle Scale(Transform& target, Vector3 to, float duration);
  static TweenHandle Scale(Transform& target, float uniform, float duration);
  static TweenHandle ScaleX(Transform& target, float to, float duration);
  static TweenHandle ScaleY(Transform& target, float to, float duration);

  static TweenHandle ColorTo(ColorTarget& target, Color to, float duration);
  static TweenHandle Fade(ColorTarget& target, float alpha, float duration);

  // Values through a getter and setter; give them an owner (SetOwner) when they reach an object.
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration);
  static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
  static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

  // A Catmull-Rom path from the current position through the points, at constant speed.
  static TweenHandle Path(Transform& target, std::vector<Vector3> points, float duration, int samplesPerSegment = 10);
  static TweenHandle LocalPath(Transform& target, std::vector<Vector3> points, float duration, int samplesPerSegment = 10);

  // Shakes and punches move about the value at their start and end back on it. Randomness is
  // in degrees (0..180); a punch's elasticity (0..1) is how far it swings back past the rest.
  static TweenHandle ShakePosition(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                                   float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle ShakeScale(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static TweenHandle PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

  static Sequence NewSequence();

  // Kill every tween (not those inside sequences) whose target this is; returns how many.
  static int Kill(const Transform& target, bool complete = false);
  static int Kill(const ColorTarget& target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Transform& target);
  static bool IsTweening(const ColorTarget& target);

  // Advances the manual tweens; the game manager calls this first in its physics step.
  static void ManualUpdate(float scaledDt, float unscaledDt);
};

}  // namespace engine
