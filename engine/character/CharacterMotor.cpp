/*
 * Moves a capsule through one step against a gathered list of obstacles and records the outcome in
 * CharacterState. Advance first carries the position along with the ground, then runs the phases
 * of Move: push out of overlaps, slide along surfaces, probe for ground, and refresh the list of
 * one-way shapes being passed. Each phase starts from the position the previous one left. The
 * passing list of the last step applies until the final phase rewrites it. Sweeps use the capsule
 * thickened by the skin while overlap tests use its bare radius, which is how the gap to surfaces
 * is kept.
 */
#include "engine/character/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "engine/character/ICharacterWorldQuery.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/ShapeProxy.h"

namespace engine {

namespace {

constexpr float k_RadToDeg = 57.29577951308232f;
constexpr float k_DegToRad = 0.017453292519943295f;
constexpr int k_SlidePasses = 4;
constexpr int k_DepenetrationPasses = 4;
// Below this cosine between the move and a surface the move only grazes it: a tile seam, not a wall.
constexpr float k_Grazing = 0.02f;
constexpr float k_WallAngle = 80.0f;    // blocking contacts this steep or steeper, up to a ceiling, are walls
constexpr float k_EdgeProbe = 0.05f;    // how far beside the ground contact the edge probes look
constexpr float k_OneWayFacing = 0.7f;  // a one-way shape blocks only contacts this close to its up

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
float AngleBetween(Vector2 a, Vector2 b) {
  Vector2 na = a.normalized();
  Vector2 nb = b.normalized();
  // Rounding can take the dot product of two unit vectors just past 1, where acos would return
  // NaN.
  float c = std::clamp(Vector2::Dot(na, nb), -1.0f, 1.0f);
  return std::acos(c) * k_RadToDeg;
}
// No rotation, because the segment ends in the settings are already turned into world axes.
b2Transform At(Vector2 p) {
  b2Transform xf;
  xf.Set(B(p), 0.0f);
  return xf;
}

struct Hit {
  float fraction = 1.0f;
  Vector2 normal{};
  Vector2 point{};
  const CharacterObstacle* obstacle = nullptr;
};

// One move of one actor over the obstacles gathered for it.
class Move {
 public:
  Move(CharacterState& state, const CharacterSettings& settings, const ICharacterWorldQuery& world,
       const std::vector<CharacterObstacle>& obstacles)
      : s_(state), cfg_(settings), world_(world), obstacles_(obstacles) {}

  void Depenetrate(Vector2& pos);
  void CollideAndSlide(Vector2& pos, Vector2 displacement);
  void ProbeGround(Vector2& pos, Vector2 displacement, bool snapAllowed);
  void UpdatePassing(Vector2 pos);

 private:
  bool sweep(Vector2 from, Vector2 displacement, Hit& hit) const;
  bool ray(Vector2 origin, Vector2 direction, float length, Hit& hit) const;
  void detectEdge(Vector2 contactPoint, Vector2& standingNormal);
  void addContact(const CharacterObstacle& o, Vector2 normal, Vector2 point, bool fromPlatform);
  bool isPassing(std::uint32_t id) const {
    return std::find(s_.passing.begin(), s_.passing.end(), id) != s_.passing.end();
  }
  // A one-way obstacle the actor is inside of is not there for it.
  bool skipped(const CharacterObstacle& o) const { return o.oneWay && isPassing(o.id); }

  CharacterState& s_;
  const CharacterSettings& cfg_;
  const ICharacterWorldQuery& world_;
  // Hit::obstacle points into this list, so it must stay unchanged while the move runs.
  const std::vector<CharacterObstacle>& obstacles_;
};

void Move::addContact(const CharacterObstacle& o, Vector2 normal, Vector2 point, bool fromPlatform) {
  CharacterMoveContact contact;
  contact.normal = normal;
  contact.point = point;
  contact.obstacle = o.id;
  contact.fromPlatform = fromPlatform;
  s_.contacts.push_back(contact);
}

// Finds the nearest blocking obstacle along the displacement; the hit's fraction is the share of
// the displacement that is free. A displacement too short to have a direction hits nothing.
bool Move::sweep(Vector2 from, Vector2 displacement, Hit& hit) const {
  const float length = displacement.magnitude();
  if (length < 1e-9f) return false;
  const Vector2 dir = displacement / length;
  const ShapeProxy actor = ShapeProxy::Capsule(B(cfg_.segmentA), B(cfg_.segmentB), cfg_.radius + cfg_.skinWidth);
  const b2Transform xf = At(from);
  bool found = false;
  for (const CharacterObstacle& o : obstacles_) {
    if (skipped(o)) continue;
    ShapeGeometry::Sweep s;
    if (!ShapeGeometry::Cast(o.shape, o.pose, actor, xf, B(displacement), s)) continue;
    Vector2 n = s.normal;
    // Without a normal the obstacle is treated as facing the move head-on, so it blocks. A one-way
    // shape is passed through instead, as its facing can't be judged.
    if (n == Vector2{}) {
      if (o.oneWay) continue;
      n = -dir;
    }
    // The normal must lie within about 45 degrees of the shape's up and the move must go against
    // that up. A purely sideways move has a dot product of 0 and passes.
    if (o.oneWay && (Vector2::Dot(n, o.oneWayUp) < k_OneWayFacing || Vector2::Dot(displacement, o.oneWayUp) >= 0.0f)) {
      continue;
    }
    // Also drops surfaces the move is leaving, where the value is negative; otherwise an actor
    // resting on a floor could not rise from it.
    if (-Vector2::Dot(dir, n) < k_Grazing) continue;
    if (!found || s.fraction < hit.fraction) {
      found = true;
      hit.fraction = s.fraction;
      hit.normal = n;
      hit.point = s.point;
      hit.obstacle = &o;
    }
  }
  return found;
}

// A capsule with both ends at the origin and radius 0 acts as a point, so rays share the cast used
// by sweeps. Unlike in a sweep, a result without a normal is no hit.
bool Move::ray(Vector2 origin, Vector2 direction, float length, Hit& hit) const {
  const ShapeProxy point = ShapeProxy::Capsule(B(origin), B(origin), 0.0f);
  b2Transform identity;
  identity.SetIdentity();
  bool found = false;
  for (const CharacterObstacle& o : obstacles_) {
    if (skipped(o)) continue;
    ShapeGeometry::Sweep s;
    if (!ShapeGeometry::Cast(o.shape, o.pose, point, identity, B(direction * length), s)) continue;
    if (s.normal == Vector2{}) continue;
    if (o.oneWay && Vector2::Dot(s.normal, o.oneWayUp) < k_OneWayFacing) continue;
    if (!found || s.fraction < hit.fraction) {
      found = true;
      hit.fraction = s.fraction;
      hit.normal = s.normal;
      hit.point = s.point;
      hit.obstacle = &o;
    }
  }
  return found;
}

void Move::Depenetrate(Vector2& pos) {
  // One push can press the actor into another obstacle, so each pass handles only the deepest
  // overlap and then measures everything again. A pass that finds none ends the loop early.
  for (int pass = 0; pass < k_DepenetrationPasses; ++pass) {
    const ShapeProxy actor = ShapeProxy::Capsule(B(cfg_.segmentA), B(cfg_.segmentB), cfg_.radius);
    const b2Transform xf = At(pos);
    const CharacterObstacle* worst = nullptr;
    // Closer than half the skin counts as pressed in: a platform moved flush against the actor.
    float worstGap = 0.5f * cfg_.skinWidth;
    Vector2 worstNormal{};
    Vector2 worstPoint{};
    for (const CharacterObstacle& o : obstacles_) {
      if (skipped(o)) continue;
      // Boxes this far apart leave a gap no nearer than the worst so far.
      if (ShapeGeometry::GapAtLeast(o.shape, o.pose, actor, xf) >= worstGap) continue;
      const ShapeGeometry::Separation s = ShapeGeometry::Distance(o.shape, o.pose, actor, xf);
      if (s.gap >= worstGap) continue;
      Vector2 n = s.normal;
      // With overlapping cores the direction from the obstacle's centre to the actor replaces the
      // measured normal, and up is used if the two points coincide.
      if (s.coresOverlap) {
        n = (pos - world_.Center(o)).normalized();
        if (n == Vector2{}) n = cfg_.up;
      }
      if (o.oneWay && Vector2::Dot(n, o.oneWayUp) < 0.5f) continue;
      worst = &o;
      worstGap = s.gap;
      worstNormal = n;
      worstPoint = s.pointA;
    }
    if (!worst) return;
    // Restores the full skin: with skin 0.01, a gap of -0.05 gives a push of 0.06, and a gap of
    // 0.004 gives 0.006.
    pos += worstNormal * (cfg_.skinWidth - worstGap);
    addContact(*worst, worstNormal, worstPoint, worst->kinematic);
  }
}

void Move::CollideAndSlide(Vector2& pos, Vector2 displacement) {
  Vector2 remaining = displacement;
  Vector2 planes[k_SlidePasses];
  int planeCount = 0;
  const Vector2 u = cfg_.up;
  for (int pass = 0; pass < k_SlidePasses; ++pass) {
    if (remaining.sqrMagnitude() < 1e-14f) return;
    Hit hit;
    if (!sweep(pos, remaining, hit)) {
      pos += remaining;
      return;
    }
    // The sweep already included the skin, so the whole free fraction can be used without touching
    // the surface.
    pos += remaining * hit.fraction;
    addContact(*hit.obstacle, hit.normal, hit.point, false);
    const float angle = AngleBetween(hit.normal, u);
    // Together the limits accept normals from 80 to just under 120 degrees from up. A flat
    // ceiling, at 180, is not a wall.
    if (angle >= k_WallAngle && Vector2::Dot(hit.normal, u) > -0.5f) s_.hitWall = true;
    // Keeps only the part of the leftover move that runs along the surface: (1, -1) stopped
    // halfway by a floor with normal (0, 1) leaves (0.5, -0.5), which becomes (0.5, 0).
    Vector2 rest = remaining * (1.0f - hit.fraction);
    rest -= hit.normal * Vector2::Dot(rest, hit.normal);
    // In 2D a second plane that the slide would push into is a crease: nowhere left to go.
    for (int i = 0; i < planeCount; ++i) {
      if (Vector2::Dot(rest, planes[i]) < -1e-6f) rest = Vector2{};
    }
    // Each pass stores at most one plane, so the array sized by the pass count cannot overflow.
    // Whatever move is left after the last pass is dropped.
    planes[planeCount++] = hit.normal;
    remaining = rest;
  }
}

// Casts two short rays down, one on each side of the contact, from 0.05 above it to 0.05 below.
// Two hits whose normals differ by more than 1 degree form a bend; a single hit means the ground
// ends on the other side. With no hit there is no edge, and the standing normal stays as the sweep
// gave it.
void Move::detectEdge(Vector2 p, Vector2& standing) {
  const Vector2 u = cfg_.up;
  const Vector2 t = cfg_.right;
  Hit left;
  Hit right;
  const bool l = ray(p - t * k_EdgeProbe + u * k_EdgeProbe, -u, 2.0f * k_EdgeProbe, left);
  const bool r = ray(p + t * k_EdgeProbe + u * k_EdgeProbe, -u, 2.0f * k_EdgeProbe, right);
  if (l && r) {
    const float between = AngleBetween(left.normal, right.normal);
    if (between > 1.0f) {
      s_.onEdge = true;
      s_.edgeAngle = between;
    }
    return;
  }
  if (!l && !r) return;
  const float side = l ? 1.0f : -1.0f;  // the side where the ground ends
  // A round capsule end resting on a corner gets a tilted sweep normal, which would read as a
  // slope. The normal of the remaining ground replaces it.
  standing = l ? left.normal : right.normal;
  Hit face;
  Vector2 faceNormal = t * side;
  // Looks back from below the surface on the empty side to find the ledge's side face. If it finds
  // none, the sideways normal stands in, which gives an edge angle of 90 on level ground.
  if (ray(p + t * (side * k_EdgeProbe) - u * k_EdgeProbe, t * -side, 2.0f * k_EdgeProbe, face))
    faceNormal = face.normal;
  s_.onEdge = true;
  s_.edgeAngle = AngleBetween(standing, faceNormal);
}

void Move::ProbeGround(Vector2& pos, Vector2 displacement, bool snapAllowed) {
  const Vector2 u = cfg_.up;
  // Must be read before the reset below. It also reflects ForceGrounded and ForceNotGrounded calls
  // made since the last step.
  const bool groundedBefore = s_.grounded;
  const bool movingUp = Vector2::Dot(displacement, u) > 1e-6f;
  s_.grounded = false;
  s_.stable = false;
  s_.ground = 0;
  s_.groundNormal = u;
  s_.slopeAngle = 0.0f;
  const float touch = 2.0f * cfg_.skinWidth;
  // With a snap distance of 0.2 and skin 0.01, a grounded actor that isn't rising looks 0.2 down
  // and so follows descending ground. Otherwise it looks only 0.02 down, enough to notice ground
  // it already rests on.
  const float distance = groundedBefore && !movingUp && snapAllowed ? std::max(cfg_.groundSnapDistance, touch) : touch;
  Hit hit;
  if (!sweep(pos, -u * distance, hit)) return;
  // Leaves before the position changes, so a surface too steep to be ground never pulls the actor
  // down.
  if (AngleBetween(hit.normal, u) > cfg_.maxGroundAngle) return;
  pos -= u * (distance * hit.fraction);
  s_.grounded = true;
  Vector2 standing = hit.normal;
  detectEdge(hit.point, standing);
  s_.groundNormal = standing;
  s_.slopeAngle = AngleBetween(standing, u);
  // The small slack lets a slope exactly at the limit count as stable despite rounding.
  s_.stable = s_.slopeAngle <= cfg_.maxStableSlopeAngle + 1e-3f;
  s_.ground = hit.obstacle->id;
  const std::uint32_t id = hit.obstacle->id;
  // The slide may have recorded this floor already. A second contact with the same obstacle is
  // added only when its normal differs by more than about 8 degrees.
  const bool known = std::any_of(s_.contacts.begin(), s_.contacts.end(), [&](const CharacterMoveContact& c) {
    return c.obstacle == id && Vector2::Dot(c.normal, hit.normal) > 0.99f;
  });
  if (!known) addContact(*hit.obstacle, hit.normal, hit.point, false);
}

// Runs last because it needs the final position, and because the earlier phases still rely on the
// previous list.
void Move::UpdatePassing(Vector2 pos) {
  s_.passing.clear();
  const ShapeProxy actor = ShapeProxy::Capsule(B(cfg_.segmentA), B(cfg_.segmentB), cfg_.radius);
  const b2Transform xf = At(pos);
  for (const CharacterObstacle& o : obstacles_) {
    // The list was just emptied, so isPassing here only skips further pieces of an owner already
    // added in this loop.
    if (!o.oneWay || isPassing(o.id)) continue;
    if (ShapeGeometry::GapAtLeast(o.shape, o.pose, actor, xf) >= -ShapeGeometry::k_Tolerance) continue;
    if (ShapeGeometry::Distance(o.shape, o.pose, actor, xf).gap < -ShapeGeometry::k_Tolerance) {
      s_.passing.push_back(o.id);
    }
  }
}

}  // namespace

CharacterState CharacterMotor::Step(const CharacterState& state, const CharacterSettings& settings,
                                    ICharacterWorldQuery* world, Vector2 velocity, float dt) {
  CharacterState next = state;
  Advance(next, settings, world, velocity, dt);
  return next;
}

void CharacterMotor::Advance(CharacterState& s, const CharacterSettings& settings, ICharacterWorldQuery* world,
                             Vector2 velocity, float dt) {
  // Taken from the values stored at the end of the last step, not from the current flags, so
  // forcing the grounding between steps doesn't alter the history.
  s.wasGrounded = s.lastGrounded;
  s.wasStable = s.lastStable;
  s.contacts.clear();
  s.hitWall = false;
  s.onEdge = false;
  s.edgeAngle = 0.0f;
  // The block on snapping lasts one step: it is read here and cleared at once.
  const bool snapAllowed = !s.snapDisabled;
  s.snapDisabled = false;
  Vector2 pos = s.position;
  const Vector2 displacement = velocity * dt;
  if (!world) {
    s.position = pos + displacement;
    s.grounded = s.stable = false;
    s.ground = 0;
    s.lastGrounded = s.lastStable = false;
    return;
  }

  // Carried by the platform it stands on: the platform's translation and its turn about its pivot.
  CharacterPlatformMove carry;
  // Carrying comes before the obstacles are gathered, so the search box and the later phases start
  // from the carried position.
  if (s.grounded && s.ground != 0 && world->GroundMove(s.ground, carry)) {
    // A platform at the origin turning by 90 degrees takes an actor at (2, 0) to (0, 2).
    const float turn = (carry.toRotation - carry.fromRotation) * k_DegToRad;
    const Vector2 rel = pos - carry.fromPosition;
    const float c = std::cos(turn);
    const float sn = std::sin(turn);
    pos = carry.toPosition + Vector2{rel.x * c - rel.y * sn, rel.x * sn + rel.y * c};
  }

  const Vector2 to = pos + displacement;
  // The box must cover everything the phases can reach, or obstacles would be missed. A move of
  // 0.1 with snap 0.2 and skin 0.01 gives a margin of 0.44.
  const float margin = displacement.magnitude() + settings.groundSnapDistance + 4.0f * settings.skinWidth + 0.1f;
  const float extent =
      std::max(settings.segmentA.magnitude(), settings.segmentB.magnitude()) + settings.radius + margin;
  const Vector2 lo{std::min(pos.x, to.x) - extent, std::min(pos.y, to.y) - extent};
  const Vector2 hi{std::max(pos.x, to.x) + extent, std::max(pos.y, to.y) + extent};
  Move move(s, settings, *world, world->Gather(lo, hi));
  move.Depenetrate(pos);
  move.CollideAndSlide(pos, displacement);
  move.ProbeGround(pos, displacement, snapAllowed);
  move.UpdatePassing(pos);
  s.position = pos;
  s.lastGrounded = s.grounded;
  s.lastStable = s.stable;
}

void CharacterMotor::Teleport(CharacterState& s, Vector2 position) {
  s.position = position;
  s.passing.clear();
}

// Only the flags change; the ground id stays. The next probe may then use the full snap distance.
void CharacterMotor::ForceGrounded(CharacterState& s) {
  s.grounded = true;
  s.stable = true;
}

// Clearing the grounding also stops the platform carry in the next step. The separate snap flag
// still holds if ForceGrounded is called before that step.
void CharacterMotor::ForceNotGrounded(CharacterState& s) {
  s.grounded = false;
  s.stable = false;
  s.snapDisabled = true;
}

}  // namespace engine
