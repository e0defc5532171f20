/*
 * Works out where the camera stands and how much it shows. In UpdateRig the targets' weighted
 * influences give a pull point, which focus, window, offset, damping and room clamping turn into
 * position_, the rig's own follow state. Cinematics, overriders and shake then change just the
 * outgoing copy, which writeCamera puts on the transform and the Camera. The size goes a similar
 * way, from size_ through rooms, cinematics and overriders to appliedSize_. Changes to targets,
 * zoom and overriders take effect at the next UpdateRig, while MoveCameraInstantlyToPosition and
 * Reset write to the camera at once.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRooms.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraWindow.h"
#include "engine/camera/ForwardFocus.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/tween/Easing.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraRig);

namespace {

// Critically damped follow: reaches the target in about smoothTime without overshooting it.
template <class T, class Order>
void SortLive(std::vector<Ref<T>>& list, Order order) {
  // Dead references must go before the sort, which reads the order through each one. The sort is
  // stable, so entries of equal order keep the sequence they were in.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
  std::stable_sort(list.begin(), list.end(), [&](const Ref<T>& a, const Ref<T>& b) { return order(*a) < order(*b); });
}

}  // namespace

void CameraRig::Fields(FieldIO& io) {
  io.Field("followHorizontal", followHorizontal);
  io.Field("followVertical", followVertical);
  io.Field("horizontalFollowSmoothness", horizontalFollowSmoothness);
  io.Field("verticalFollowSmoothness", verticalFollowSmoothness);
  io.Field("offsetX", offsetX);
  io.Field("offsetY", offsetY);
}

void CameraRig::Awake() {
  CameraSystem::Install(Engine::Current());
  EnsureSetUp();
}

// Takes the starting position and size from the scene, once. Calls that need them run this first,
// so they also work before Awake.
void CameraRig::EnsureSetUp() {
  if (setUp_) return;
  Camera* cam = camera();
  if (!cam) return;  // tried again until the object has its camera
  setUp_ = true;
  position_ = transform().position().xy();
  lastWritten_ = position_;
  startSize_ = std::max(k_MinSize, cam->orthographicSize);
  size_ = startSize_;
  appliedSize_ = startSize_;
}

CameraRig* CameraRig::Find() {
  // The first enabled rig wins; with none enabled the result is null.
  for (CameraRig* rig : World::FindObjectsOfType<CameraRig>()) {
    if (rig->enabled()) return rig;
  }
  return nullptr;
}

Camera* CameraRig::camera() const { return GetComponent<Camera>(); }

float CameraRig::aspect() const {
  const Camera* cam = camera();
  return cam ? cam->aspect() : 16.0f / 9.0f;
}

Vector2 CameraRig::ScreenSizeInWorldCoordinates() const {
  // The size is half the view's height: 5 at an aspect of 16:9 shows 10 units in height and about
  // 17.8 in width.
  return {appliedSize_ * 2.0f * aspect(), appliedSize_ * 2.0f};
}

std::shared_ptr<CameraTarget> CameraRig::AddCameraTarget(Transform& target, float targetInfluenceH,
                                                         float targetInfluenceV, float duration, Vector2 targetOffset) {
  auto record = std::make_shared<CameraTarget>();
  record->targetTransform = Ref<GameObject>(&target.gameObject());
  record->targetOffset = targetOffset;
  // Starts at zero so that the adjustment below fades the target in; with no duration it gets its
  // full influence at once.
  record->targetInfluenceH = 0.0f;
  record->targetInfluenceV = 0.0f;
  targets_.push_back(record);
  AdjustCameraTargetInfluence(record, targetInfluenceH, targetInfluenceV, duration);
  return record;
}

void CameraRig::AdjustCameraTargetInfluence(const std::shared_ptr<CameraTarget>& target, float influenceH,
                                            float influenceV, float duration) {
  if (!target) return;
  // Adjusting a target that is being removed cancels the removal and keeps it.
  target->removing = false;
  if (duration <= 0.0f) {
    target->changing = false;
    target->targetInfluenceH = influenceH;
    target->targetInfluenceV = influenceV;
    return;
  }
  // Starts from the present influence, so a change made in the middle of another does not jump.
  target->fromH = target->targetInfluenceH;
  target->fromV = target->targetInfluenceV;
  target->toH = influenceH;
  target->toV = influenceV;
  target->elapsed = 0.0f;
  target->duration = duration;
  target->changing = true;
}

void CameraRig::AdjustCameraTargetInfluence(Transform& target, float influenceH, float influenceV, float duration) {
  // A transform that is not a target gives a null record, which the other overload ignores.
  AdjustCameraTargetInfluence(GetCameraTarget(target), influenceH, influenceV, duration);
}

void CameraRig::RemoveCameraTarget(Transform& target, float duration) {
  auto record = GetCameraTarget(target);
  if (!record) return;
  if (duration <= 0.0f) {
    targets_.erase(std::remove(targets_.begin(), targets_.end(), record), targets_.end());
    return;
  }
  AdjustCameraTargetInfluence(record, 0.0f, 0.0f, duration);
  // Must follow the adjustment, which clears the flag. advanceTargets erases the record once the
  // fade has ended.
  record->removing = true;
}

void CameraRig::RemoveAllCameraTargets(float duration) {
  if (duration <= 0.0f) {
    targets_.clear();
    return;
  }
  for (auto& t : targets_) {
    AdjustCameraTargetInfluence(t, 0.0f, 0.0f, duration);
    t->removing = true;
  }
}

std::shared_ptr<CameraTarget> CameraRig::GetCameraTarget(const Transform& target) const {
  for (const auto& t : targets_) {
    if (t->targetTransform.get() == &target.gameObject()) return t;
  }
  return nullptr;
}

// Each axis is summed on its own, so a target can pull sideways without pulling up or down. Dead
// targets add nothing.
CameraRig::InfluenceSums CameraRig::influenceSums() const {
  InfluenceSums s;
  for (const auto& t : targets_) {
    if (!t->alive()) continue;
    const Vector2 p = t->TargetPosition();
    s.weighted.x += p.x * t->targetInfluenceH;
    s.weighted.y += p.y * t->targetInfluenceV;
    s.horizontal += t->targetInfluenceH;
    s.vertical += t->targetInfluenceV;
  }
  return s;
}

Vector2 CameraRig::TargetsMidPoint() const {
  const InfluenceSums s = influenceSums();
  // A weighted mean: x = 0 with influence 1 and x = 10 with influence 3 give 30 / 4 = 7.5. An axis
  // without influence keeps the camera's position, which also avoids dividing by zero.
  return {s.horizontal > 0.0f ? s.weighted.x / s.horizontal : position_.x,
          s.vertical > 0.0f ? s.weighted.y / s.vertical : position_.y};
}

// Where the targets pull the camera: with a total influence below 1 the camera's own position
// makes up the rest, so a weak target only nudges it.
Vector2 CameraRig::pullPoint() const {
  const InfluenceSums s = influenceSums();
  // With the camera at x = 2 and one target at x = 10 of influence 0.25, the point is 2.5 + 2 *
  // 0.75 = 4. From a total of 1 upwards it is the plain weighted mean.
  return {s.horizontal >= 1.0f ? s.weighted.x / s.horizontal : s.weighted.x + position_.x * (1.0f - s.horizontal),
          s.vertical >= 1.0f ? s.weighted.y / s.vertical : s.weighted.y + position_.y * (1.0f - s.vertical)};
}

void CameraRig::MoveCameraInstantlyToPosition(Vector2 position) {
  EnsureSetUp();
  position_ = position;
  // Leftover damping speed would make the camera drift away from the new position in the next
  // update.
  velocity_ = {};
  if (auto* focus = GetComponent<ForwardFocus>()) focus->OnReset();
  writeCamera(position_, appliedSize_);
}

void CameraRig::Reset(bool centerOnTargets, bool resetSize, bool resetExtensions) {
  EnsureSetUp();
  if (resetExtensions) {
    std::vector<CameraRigExtension*> extensions;
    gameObject().GetComponents<CameraRigExtension>(extensions);
    for (auto* e : extensions) e->OnReset();
  }
  if (resetSize) {
    zoomActive_ = false;
    size_ = startSize_;
  }
  if (centerOnTargets) {
    // Without a live target there is nothing to centre on, so the position stays.
    bool any = false;
    for (const auto& t : targets_) any = any || t->alive();
    if (any) {
      const Vector2 halfView = ScreenSizeInWorldCoordinates() * 0.5f;
      // Offsets are fractions of half the view: 0.5 with a half width of 8 shifts the camera by 4.
      position_ = TargetsMidPoint() + Vector2{offsetX * halfView.x, offsetY * halfView.y};
    }
    velocity_ = {};
  }
  writeCamera(position_, resetSize ? size_ : appliedSize_);
}

// A positive amount enlarges the view. It is added to the size reached so far, even in the middle
// of a running zoom.
void CameraRig::Zoom(float amount, float duration, Ease ease) { UpdateScreenSize(size_ + amount, duration, ease); }

void CameraRig::UpdateScreenSize(float newSize, float duration, Ease ease) {
  EnsureSetUp();
  newSize = std::max(k_MinSize, newSize);
  if (duration <= 0.0f) {
    zoomActive_ = false;
    // The camera itself gets this size at the next UpdateRig, after rooms and overriders have had
    // their say.
    size_ = newSize;
    return;
  }
  zoomFrom_ = size_;
  zoomTo_ = newSize;
  zoomElapsed_ = 0.0f;
  zoomDuration_ = duration;
  zoomEase_ = ease;
  zoomActive_ = true;
}

void CameraRig::AddSizeOverrider(Ref<ISizeOverrider> overrider) {
  if (!overrider) return;
  // Removing it first keeps an overrider from being listed, and so applied, twice.
  RemoveSizeOverrider(overrider.get());
  sizeOverriders_.push_back(std::move(overrider));
}

void CameraRig::RemoveSizeOverrider(const ISizeOverrider* overrider) {
  std::erase_if(sizeOverriders_, [&](const Ref<ISizeOverrider>& r) { return !r || r.get() == overrider; });
}

void CameraRig::AddPositionOverrider(Ref<IPositionOverrider> overrider) {
  if (!overrider) return;
  RemovePositionOverrider(overrider.get());
  positionOverriders_.push_back(std::move(overrider));
}

void CameraRig::RemovePositionOverrider(const IPositionOverrider* overrider) {
  std::erase_if(positionOverriders_, [&](const Ref<IPositionOverrider>& r) { return !r || r.get() == overrider; });
}

void CameraRig::advanceTargets(float deltaTime) {
  for (auto& t : targets_) {
    if (!t->changing) continue;
    t->elapsed += deltaTime;
    const float f = t->duration > 0.0f ? std::min(1.0f, t->elapsed / t->duration) : 1.0f;
    t->targetInfluenceH = t->fromH + (t->toH - t->fromH) * f;
    t->targetInfluenceV = t->fromV + (t->toV - t->fromV) * f;
    if (f >= 1.0f) t->changing = false;
  }
  // Goes after the fades, so a removed target keeps pulling until its influence has reached zero.
  // Targets whose object is gone drop out at once.
  std::erase_if(targets_, [](const std::shared_ptr<CameraTarget>& t) { return !t->alive() || (t->removing && !t->changing); });
}

void CameraRig::advanceZoom(float deltaTime) {
  if (!zoomActive_) return;
  zoomElapsed_ += deltaTime;
  // The duration is above zero here, as UpdateScreenSize applies zero or less at once without
  // starting a zoom.
  const float f = std::min(1.0f, zoomElapsed_ / zoomDuration_);
  size_ = zoomFrom_ + (zoomTo_ - zoomFrom_) * Easing::Evaluate(zoomEase_, f);
  if (f >= 1.0f) {
    // Ends exactly on the goal, whatever the easing gives at 1.
    size_ = zoomTo_;
    zoomActive_ = false;
  }
}

void CameraRig::writeCamera(Vector2 position, float size) {
  Camera* cam = camera();
  if (!cam) return;
  // The depth is carried over, as the rig works in x and y alone.
  const Vector3 current = transform().position();
  transform().SetPosition({position.x, position.y, current.z});
  // Remembered so that UpdateRig can tell its own writes from someone else's.
  lastWritten_ = position;
  written_ = true;
  appliedSize_ = std::max(k_MinSize, size);
  cam->orthographicSize = appliedSize_;
}

void CameraRig::UpdateRig(float deltaTime) {
  EnsureSetUp();
  if (!setUp_) {
    // Logged once, as this would otherwise repeat in each update.
    if (!warnedNoCamera_) Log::Error("CameraRig has no Camera on its object; it moves nothing", this);
    warnedNoCamera_ = true;
    return;
  }
  // Someone moved the camera object directly since the last update: follow from there.
  const Vector2 here = transform().position().xy();
  // Compared with lastWritten_ and not position_, since shake, cinematics and overriders make the
  // written position differ from the followed one, and that difference must not enter the follow.
  if (written_ && !Mathf::VectorsEqual(here, lastWritten_)) position_ = here;

  advanceTargets(deltaTime);
  advanceZoom(deltaTime);

  auto* rooms = GetComponent<CameraRooms>();
  auto* cinematics = GetComponent<CameraCinematics>();
  auto* window = GetComponent<CameraWindow>();
  auto* focus = GetComponent<ForwardFocus>();
  auto* shake = GetComponent<CameraShake>();
  const bool roomsOn = rooms && rooms->enabled();
  const float camAspect = aspect();

  bool anyTarget = false;
  for (const auto& t : targets_) anyTarget = anyTarget || t->alive();
  // Without a live target TargetsMidPoint would be the camera's own position, so no detection is
  // made from it.
  if (roomsOn && anyTarget) rooms->Detect(TargetsMidPoint());

  // Size: the rig's own, the room's, the cinematic's, then the overriders.
  float size = size_;
  if (roomsOn) size = rooms->StepSize(deltaTime, size, camAspect);
  const float liveSize = size;
  // Taken before cinematics and overriders change the size, so the follow keeps its offsets and
  // window steady while they zoom.
  const Vector2 viewForFollow{size * 2.0f * camAspect, size * 2.0f};

  // Position.
  const Vector2 offsetWorld{offsetX * viewForFollow.x * 0.5f, offsetY * viewForFollow.y * 0.5f};
  Vector2 desired = pullPoint();
  if (focus && focus->enabled()) desired += focus->Step(deltaTime, TargetsMidPoint(), viewForFollow);
  // desired does not hold the offset yet, so it is taken off the camera's position too; the window
  // then compares like with like, and the offset is added afterwards.
  if (window && window->enabled()) desired = window->Apply(position_ - offsetWorld, desired, viewForFollow);
  desired += offsetWorld;
  // velocity_ carries the damping speed from one update to the next. An axis that is not followed
  // keeps its position.
  if (followHorizontal) position_.x = Mathf::SmoothDamp(position_.x, desired.x, velocity_.x, horizontalFollowSmoothness, deltaTime);
  if (followVertical) position_.y = Mathf::SmoothDamp(position_.y, desired.y, velocity_.y, verticalFollowSmoothness, deltaTime);
  // Clamped after the damping and stored, so the next update goes on from the clamped position.
  if (roomsOn) position_ = rooms->Clamp(position_, viewForFollow);

  // From here on the result is kept apart from position_, so nothing below feeds back into the
  // next update's follow.
  Vector2 outPosition = position_;
  if (cinematics && cinematics->enabled()) {
    Vector2 cinePosition;
    float cineSize = size;
    // Gets the live follow position and size, which it returns to at its end.
    if (cinematics->Step(deltaTime, position_, liveSize, cinePosition, cineSize)) {
      outPosition = cinePosition;
      size = cineSize;
    }
  }

  SortLive(sizeOverriders_, [](const ISizeOverrider& o) { return o.SOOrder(); });
  // The loop runs over a copy because an overrider may add or remove overriders while it is
  // called. Each is tested again, as an earlier call may have destroyed it. Each one receives the
  // result of the one before.
  auto sizeList = sizeOverriders_;
  for (auto& o : sizeList) {
    if (o) size = o->OverrideSize(deltaTime, size);
  }
  SortLive(positionOverriders_, [](const IPositionOverrider& o) { return o.POOrder(); });
  auto positionList = positionOverriders_;
  for (auto& o : positionList) {
    if (o) outPosition = o->OverridePosition(deltaTime, outPosition);
  }

  // Added last, so that neither a cinematic nor a position overrider can replace it.
  if (shake && shake->enabled()) outPosition += shake->Step(deltaTime);
  writeCamera(outPosition, size);
}

}  // namespace engine
