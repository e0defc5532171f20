/*
 * Builds tweens by filling a Tween with closures and handing it to TweenSystem, which plays it.
 * The shortcuts funnel into three builders: valueTween for a start and an end value, pathTween for
 * curves through points, and offsetTween for shakes and punches about a rest value. In each,
 * capture stores the starting state in a shared block that apply reads later, so capture must run
 * before apply or measure. Closures reach scene objects through Ref handles rather than raw
 * references, and the property bits decide which running tweens a new one replaces.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// t isn't clamped, so an ease that overshoots carries through: from 2 to 4 at t = 1.1 gives 4.2.
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Color lerpUnclamped(Color a, Color b, float t) {
  return {lerpUnclamped(a.r, b.r, t), lerpUnclamped(a.g, b.g, t), lerpUnclamped(a.b, b.b, t), lerpUnclamped(a.a, b.a, t)};
}
float distanceOf(float a, float b) { return std::fabs(b - a); }
float distanceOf(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }
float distanceOf(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
// Straight-line distance over all four channels, alpha included: opaque black to opaque white is
// about 1.73, which is the length a speed-based colour tween covers.
float distanceOf(Color a, Color b) {
  return std::sqrt((b.r - a.r) * (b.r - a.r) + (b.g - a.g) * (b.g - a.g) + (b.b - a.b) * (b.b - a.b) + (b.a - a.a) * (b.a - a.a));
}
Color offsetBy(Color base, Color from, Color to, float loops) {
  return {base.r + (to.r - from.r) * loops, base.g + (to.g - from.g) * loops, base.b + (to.b - from.b) * loops,
          base.a + (to.a - from.a) * loops};
}
// Shifts a value by whole cycles for incremental loops: from 0 to 3, halfway through loop 2, the
// base 1.5 becomes 1.5 + 3 * 2 = 7.5. For Color the plain overload above is chosen over this
// template.
template <class T>
T offsetBy(T base, T from, T to, float loops) {
  return base + (to - from) * loops;
}
template <class T>
T plus(T a, T b) {
  return a + b;
}
Color plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A negative duration becomes zero.
std::shared_ptr<Tween> makeTween(float duration) {
  auto t = std::make_shared<Tween>();
  t->duration = std::max(0.0f, duration);
  return t;
}

// A value tween: start read on the first play, end fixed now (or relative to the start).
template <class T>
TweenHandle valueTween(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                       std::shared_ptr<ObjectToken> token, const void* target, std::uint32_t properties) {
  struct Values {
    T start{}, end{}, given{};
  };
  // Shared by the three closures: capture fills start and end, apply and measure read them. Copies
  // of the closures still see the same block.
  auto values = std::make_shared<Values>();
  values->given = to;
  auto t = makeTween(duration);
  t->targetToken = std::move(token);
  t->target = target;
  t->properties = properties;
  t->capture = [values, getter](Tween& self) {
    values->start = getter ? getter() : T{};
    // The relative flag is read here and not when the tween is made, so SetRelative can follow the
    // shortcut call. With a start of 2 and a given value of 3, the end is 5 when relative and 3
    // otherwise.
    values->end = self.relative ? plus(values->start, values->given) : values->given;
  };
  t->apply = [values, setter](float eased, int loop) {
    if (!setter) return;
    T v = lerpUnclamped(values->start, values->end, eased);
    // Applied after the interpolation, so every later cycle continues from where the previous one
    // ended.
    if (loop > 0) v = offsetBy(v, values->start, values->end, static_cast<float>(loop));
    setter(v);
  };
  t->measure = [values] { return distanceOf(values->start, values->end); };
  // Added last, with target and properties already set, because Add compares them to find the
  // running tweens to kill.
  return TweenSystem::Current().Add(std::move(t));
}

std::shared_ptr<ObjectToken> tokenOf(Transform& transform) { return transform.gameObject().token(); }

// Reads and writes one part of a transform through a weak handle to its object.
struct TransformAccess {
  Ref<GameObject> object;
  // Looks the transform up on each call and gives null once the object is gone; callers must test
  // the result.
  Transform* get() const { return object ? &object->transform() : nullptr; }
};

// read and write are plain function pointers, so the lambdas passed in can't capture anything; the
// object arrives as their argument. The transform's address is stored only as the identity that
// Kill and IsTweening compare, while access to it goes through the Ref.
TweenHandle transformFloat(Transform& target, float to, float duration, std::uint32_t properties,
                           float (*read)(const Transform&), void (*write)(Transform&, float)) {
  TransformAccess access{Ref<GameObject>(&target.gameObject())};
  return valueTween<float>([access, read] { auto* t = access.get(); return t ? read(*t) : 0.0f; },
                           [access, write](float v) { if (auto* t = access.get()) write(*t, v); }, to, duration,
                           tokenOf(target), &target, properties);
}

TweenHandle transformVector(Transform& target, Vector3 to, float duration, std::uint32_t properties,
                            Vector3 (*read)(const Transform&), void (*write)(Transform&, Vector3)) {
  TransformAccess access{Ref<GameObject>(&target.gameObject())};
  return valueTween<Vector3>([access, read] { auto* t = access.get(); return t ? read(*t) : Vector3{}; },
                             [access, write](Vector3 v) { if (auto* t = access.get()) write(*t, v); }, to, duration,
                             tokenOf(target), &target, properties);
}

Vector3 readPosition(const Transform& t) { return t.position(); }
void writePosition(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 readLocalPosition(const Transform& t) { return t.localPosition(); }
void writeLocalPosition(Transform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 readScale(const Transform& t) { return t.localScale(); }
void writeScale(Transform& t, Vector3 v) { t.SetLocalScale(v); }

TweenHandle pathTween(Transform& target, std::vector<Vector3> points, float duration, int samples, bool local) {
  struct PathState {
    // Kept as given, so each capture can rebuild the path from the transform's place at that
    // moment.
    std::vector<Vector3> given;
    CatmullRomPath path;
  };
  auto state = std::make_shared<PathState>();
  state->given = std::move(points);
  TransformAccess access{Ref<GameObject>(&target.gameObject())};
  auto t = makeTween(duration);
  t->targetToken = tokenOf(target);
  t->target = &target;
  t->properties = local ? Tween::k_LocalPosition : Tween::k_Position;
  t->capture = [state, access, samples, local](Tween& self) {
    Transform* tr = access.get();
    const Vector3 start = tr ? (local ? tr->localPosition() : tr->position()) : Vector3{};
    // The current place becomes the first point, so the path leaves from where the object stands.
    // In relative mode each given point is measured from that start, not from the point before it:
    // start x = 1 with points 2 and 5 passes through 1, 3 and 6.
    std::vector<Vector3> through{start};
    for (const Vector3& p : state->given) through.push_back(self.relative ? start + p : p);
    state->path = CatmullRomPath(std::move(through), samples);
  };
  t->apply = [state, access, local](float eased, int loop) {
    Transform* tr = access.get();
    if (!tr) return;
    Vector3 p = state->path.PointAt(eased);
    // An incremental loop moves the whole path by its end-to-start displacement, so cycle 1 begins
    // where cycle 0 ended.
    if (loop > 0) p += (state->path.PointAt(1.0f) - state->path.PointAt(0.0f)) * static_cast<float>(loop);
    if (local) tr->SetLocalPosition(p); else tr->SetPosition(p);
  };
  // Length along the curve rather than the straight distance between its ends, so a speed-based
  // path tween accounts for the bends.
  t->measure = [state] { return state->path.length(); };
  return TweenSystem::Current().Add(std::move(t));
}

// An offset over time t (0..1) about a rest value, ending on zero.
TweenHandle offsetTween(Transform& target, float duration, std::uint32_t properties, bool scale,
                        std::function<Vector3(float)> offsetAt) {
  auto rest = std::make_shared<Vector3>();
  TransformAccess access{Ref<GameObject>(&target.gameObject())};
  auto t = makeTween(duration);
  t->ease = Ease::Linear;
  t->targetToken = tokenOf(target);
  t->target = &target;
  t->properties = properties;
  t->capture = [rest, access, scale](Tween&) {
    if (Transform* tr = access.get()) *rest = scale ? tr->localScale() : tr->localPosition();
  };
  t->apply = [rest, access, scale, offsetAt](float eased, int) {
    Transform* tr = access.get();
    if (!tr) return;
    // The end writes the rest value exactly, leaving no remainder from the curve's arithmetic. For
    // scale the offset is added, not multiplied: rest 2 with offset 0.5 gives 2.5.
    const Vector3 v = *rest + (eased >= 1.0f ? Vector3{} : offsetAt(eased));
    if (scale) tr->SetLocalScale(v); else tr->SetLocalPosition(v);
  };
  return TweenSystem::Current().Add(std::move(t));
}

// Builds a table of offsets up front and interpolates through it, with zero at both ends. A
// vibrato of 10 over 0.5 seconds gives 5 keys: zero, four displaced points, zero. Offsets stay in
// x and y; z is always 0, for scale shakes too.
std::function<Vector3(float)> shakeCurve(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  // At least two keys, so even a very short shake has one displaced point between its two zeros.
  const int keys = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * std::max(duration, 0.1f))));
  // The counter gives successive shakes different seeds without a clock or random device, so the
  // same order of calls draws the same generator sequence.
  std::mt19937 random(TweenSystem::Current().NextSeed());
  std::uniform_real_distribution<float> spread(-std::clamp(randomness, 0.0f, 180.0f), std::clamp(randomness, 0.0f, 180.0f));
  auto points = std::make_shared<std::vector<Vector3>>();
  points->push_back({});
  float angle = std::uniform_real_distribution<float>(0.0f, 360.0f)(random);
  for (int k = 1; k < keys; ++k) {
    // With 5 keys the fade runs 0.8, 0.6, 0.4, 0.2, leading smoothly into the closing zero.
    const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(keys) : 1.0f;
    const float radians = angle * 3.14159265f / 180.0f;
    points->push_back({std::cos(radians) * strength.x * fade, std::sin(radians) * strength.y * fade, 0.0f});
    // Each point lies roughly opposite the last. A randomness of 0 keeps the shake on one line; 90
    // turns it by between 90 and 270 degrees.
    angle += 180.0f + spread(random);
  }
  points->push_back({});
  return [points](float t) {
    // Clamped because an ease may leave 0..1, and a negative value must not reach the unsigned
    // cast below.
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points->size() - 1);
    // With 6 points, t = 0.5 scales to 2.5 and blends points 2 and 3 equally. At t = 1 the index
    // would be 5; the cap holds it at 4, so i + 1 stays in the table and the blend lands on the
    // last point.
    const std::size_t i = std::min(points->size() - 2, static_cast<std::size_t>(scaled));
    return Vector3::Lerp((*points)[i], (*points)[i + 1], scaled - static_cast<float>(i));
  };
}

// A sine wave under a straight fade to zero, computed directly with no table.
std::function<Vector3(float)> punchCurve(Vector3 punch, int vibrato, float elasticity) {
  // An odd number of half waves makes the first and last swing go along the punch: a vibrato of 2
  // gives five, three forward and two back. A vibrato of 0 or less leaves a single push out and
  // home.
  const float swings = static_cast<float>(2 * std::max(0, vibrato) + 1);
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  return [punch, swings, back](float t) {
    float wave = std::sin(3.14159265f * swings * t) * (1.0f - t);
    // Only backward swings are scaled. With vibrato 2 and elasticity 0.5, t = 0.1 gives 0.9 of the
    // punch forward, and t = 0.3 gives -0.7 halved to -0.35. At elasticity 0 the value never
    // passes behind its rest.
    if (wave < 0.0f) wave *= back;
    return punch * wave;
  };
}

}  // namespace

TweenHandle Tweens::Move(Transform& target, Vector3 to, float duration) {
  return transformVector(target, to, duration, Tween::k_Position, readPosition, writePosition);
}
// The write reads the position afresh and replaces x alone, so the other axes can be moved
// meanwhile. MoveX and MoveY hold different bits and run side by side, while Move holds all three
// and replaces either.
TweenHandle Tweens::MoveX(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_PositionX, [](const Transform& t) { return t.position().x; },
                        [](Transform& t, float v) { Vector3 p = t.position(); p.x = v; t.SetPosition(p); });
}
TweenHandle Tweens::MoveY(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_PositionY, [](const Transform& t) { return t.position().y; },
                        [](Transform& t, float v) { Vector3 p = t.position(); p.y = v; t.SetPosition(p); });
}
TweenHandle Tweens::MoveZ(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_PositionZ, [](const Transform& t) { return t.position().z; },
                        [](Transform& t, float v) { Vector3 p = t.position(); p.z = v; t.SetPosition(p); });
}
TweenHandle Tweens::LocalMove(Transform& target, Vector3 to, float duration) {
  return transformVector(target, to, duration, Tween::k_LocalPosition, readLocalPosition, writeLocalPosition);
}
TweenHandle Tweens::LocalMoveX(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_LocalPositionX, [](const Transform& t) { return t.localPosition().x; },
                        [](Transform& t, float v) { Vector3 p = t.localPosition(); p.x = v; t.SetLocalPosition(p); });
}
TweenHandle Tweens::LocalMoveY(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_LocalPositionY, [](const Transform& t) { return t.localPosition().y; },
                        [](Transform& t, float v) { Vector3 p = t.localPosition(); p.y = v; t.SetLocalPosition(p); });
}
TweenHandle Tweens::LocalMoveZ(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_LocalPositionZ, [](const Transform& t) { return t.localPosition().z; },
                        [](Transform& t, float v) { Vector3 p = t.localPosition(); p.z = v; t.SetLocalPosition(p); });
}
TweenHandle Tweens::Rotate(Transform& target, float degrees, float duration) {
  return transformFloat(target, degrees, duration, Tween::k_Rotation, [](const Transform& t) { return t.rotation(); },
                        [](Transform& t, float v) { t.SetRotation(v); });
}
// Shares its property bit with Rotate, so starting one on a transform kills a running tween of the
// other.
TweenHandle Tweens::LocalRotate(Transform& target, float degrees, float duration) {
  return transformFloat(target, degrees, duration, Tween::k_Rotation, [](const Transform& t) { return t.localRotation(); },
                        [](Transform& t, float v) { t.SetLocalRotation(v); });
}
TweenHandle Tweens::Scale(Transform& target, Vector3 to, float duration) {
  return transformVector(target, to, duration, Tween::k_Scale, readScale, writeScale);
}
// Sets all three axes, z included, and so replaces single-axis scale tweens on the target.
TweenHandle Tweens::Scale(Transform& target, float uniform, float duration) {
  return Scale(target, Vector3{uniform, uniform, uniform}, duration);
}
TweenHandle Tweens::ScaleX(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_ScaleX, [](const Transform& t) { return t.localScale().x; },
                        [](Transform& t, float v) { Vector3 s = t.localScale(); s.x = v; t.SetLocalScale(s); });
}
TweenHandle Tweens::ScaleY(Transform& target, float to, float duration) {
  return transformFloat(target, to, duration, Tween::k_ScaleY, [](const Transform& t) { return t.localScale().y; },
                        [](Transform& t, float v) { Vector3 s = t.localScale(); s.y = v; t.SetLocalScale(s); });
}

TweenHandle Tweens::ColorTo(ColorTarget& target, Color to, float duration) {
  // The lifetime token comes from Object, which the ColorTarget type doesn't offer here, so a
  // runtime cast finds it. If the target is no Object, the tween carries no target token.
  auto* owner = dynamic_cast<Object*>(&target);
  Ref<ColorTarget> ref(owner, &target);
  return valueTween<Color>([ref] { return ref ? ref->GetTweenColor() : Color{}; },
                           [ref](Color c) { if (ref) ref->SetTweenColor(c); }, to, duration,
                           owner ? owner->token() : nullptr, &target, Tween::k_Color);
}

// Each write takes the current colour and replaces only alpha, so red, green and blue may change
// during the fade. ColorTo's bits include alpha, so a fade and a ColorTo on the same target
// replace each other.
TweenHandle Tweens::Fade(ColorTarget& target, float alpha, float duration) {
  auto* owner = dynamic_cast<Object*>(&target);
  Ref<ColorTarget> ref(owner, &target);
  return valueTween<float>([ref] { return ref ? ref->GetTweenColor().a : 0.0f; },
                           [ref](float a) { if (ref) ref->SetTweenColor(ref->GetTweenColor().WithAlpha(a)); }, alpha,
                           duration, owner ? owner->token() : nullptr, &target, Tween::k_Alpha);
}

// With no target, token or property bits, this tween displaces nothing and can't be found by
// target. Whatever the closures refer to must outlive it, or the caller ties it to an object with
// SetOwner or kills it through the handle. A missing getter starts from zero.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  return valueTween<float>(std::move(getter), std::move(setter), to, duration, nullptr, nullptr, Tween::k_None);
}
TweenHandle Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration) {
  return valueTween<Vector2>(std::move(getter), std::move(setter), to, duration, nullptr, nullptr, Tween::k_None);
}
TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
  return valueTween<Vector3>(std::move(getter), std::move(setter), to, duration, nullptr, nullptr, Tween::k_None);
}
TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
  return valueTween<Color>(std::move(getter), std::move(setter), to, duration, nullptr, nullptr, Tween::k_None);
}

TweenHandle Tweens::Path(Transform& target, std::vector<Vector3> points, float duration, int samplesPerSegment) {
  return pathTween(target, std::move(points), duration, samplesPerSegment, false);
}
TweenHandle Tweens::LocalPath(Transform& target, std::vector<Vector3> points, float duration, int samplesPerSegment) {
  return pathTween(target, std::move(points), duration, samplesPerSegment, true);
}

// Holds the local position bits, so it kills a running LocalMove on the same transform; the rest
// value is then wherever the object is at the first play.
TweenHandle Tweens::ShakePosition(Transform& target, float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
  return offsetTween(target, duration, Tween::k_LocalPosition, false,
                     shakeCurve(duration, strength, vibrato, randomness, fadeOut));
}
TweenHandle Tweens::ShakeScale(Transform& target, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
  return offsetTween(target, duration, Tween::k_Scale, true, shakeCurve(duration, strength, vibrato, randomness, fadeOut));
}
TweenHandle Tweens::PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
  return offsetTween(target, duration, Tween::k_LocalPosition, false, punchCurve(punch, vibrato, elasticity));
}
TweenHandle Tweens::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
  return offsetTween(target, duration, Tween::k_Scale, true, punchCurve(punch, vibrato, elasticity));
}

Sequence Tweens::NewSequence() {
  auto t = makeTween(0.0f);
  t->isSequence = true;
  t->ease = Ease::Linear;
  // The system's list owns the tween by the time shared() locks the temporary handle, so the
  // Sequence receives a live pointer.
  return Sequence(TweenSystem::Current().Add(std::move(t)).shared());
}

// Matches by the Transform's own address. Colour tweens are registered under their ColorTarget's
// address and need the overload below.
int Tweens::Kill(const Transform& target, bool complete) { return TweenSystem::Current().KillTarget(&target, complete); }
int Tweens::Kill(const ColorTarget& target, bool complete) { return TweenSystem::Current().KillTarget(&target, complete); }
// Also reaches the To tweens and sequences, which have no target to be killed by.
int Tweens::KillAll(bool complete) { return TweenSystem::Current().KillAll(complete); }
bool Tweens::IsTweening(const Transform& target) { return TweenSystem::Current().IsTweening(&target); }
bool Tweens::IsTweening(const ColorTarget& target) { return TweenSystem::Current().IsTweening(&target); }
void Tweens::ManualUpdate(float scaledDt, float unscaledDt) { TweenSystem::Current().ManualUpdate(scaledDt, unscaledDt); }

}  // namespace engine
