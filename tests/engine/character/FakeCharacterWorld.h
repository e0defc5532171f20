#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/character/CharacterObstacle.h"
#include "engine/character/CharacterPlatformMove.h"
#include "engine/character/ICharacterWorldQuery.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ShapeProxy.h"

namespace character_test {

// A tiny in-memory world for the character step: static boxes, polygons and segments, and
// kinematic boxes that move by a fixed velocity and turn rate each step. Shapes are built the way
// the colliders build theirs (Box2D polygons without a skin, two-sided edges), so the step meets
// the same geometry as in a scene. Ids are 1, 2, ... in the order of creation.
class FakeCharacterWorld final : public engine::ICharacterWorldQuery {
 public:
  using Vector2 = engine::Vector2;

  // An axis-aligned box centred on center; a one-way box blocks only from above.
  std::uint32_t Box(Vector2 center, Vector2 size, bool oneWay = false) {
    return add(BoxShape(size), center, 0.0f, oneWay, false);
  }
  // A convex polygon, points in world space.
  std::uint32_t Polygon(const std::vector<Vector2>& points) {
    std::vector<b2Vec2> mapped;
    for (Vector2 p : points) mapped.emplace_back(p.x, p.y);
    b2PolygonShape polygon;
    polygon.Set(mapped.data(), static_cast<int32>(mapped.size()));
    return add(engine::ShapeProxy::FromShape(polygon, 0), {}, 0.0f, false, false);
  }
  // A two-sided segment.
  std::uint32_t Segment(Vector2 a, Vector2 b) {
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    return add(engine::ShapeProxy::FromShape(edge, 0), {}, 0.0f, false, false);
  }
  // A kinematic box that moves by velocity and turns by turnRate (degrees per second) each step.
  std::uint32_t Platform(Vector2 center, Vector2 size, Vector2 velocity, float turnRate = 0.0f, bool oneWay = false) {
    const std::uint32_t id = add(BoxShape(size), center, 0.0f, oneWay, true);
    Piece& p = pieces_.back();
    p.velocity = velocity;
    p.turnRate = turnRate;
    return id;
  }

  void SetPlatformVelocity(std::uint32_t id, Vector2 velocity) { pieces_.at(id - 1).velocity = velocity; }

  // The platforms' moves of one step, before the actors move (as the simulation orders them). Like
  // a KinematicPlatform that asks for a move every step, a platform moves even by nothing.
  void MovePlatforms(float dt) {
    for (Piece& p : pieces_) {
      p.moved = false;
      if (!p.obstacle.kinematic) continue;
      p.move.fromPosition = p.position;
      p.move.fromRotation = p.rotation;
      p.move.toPosition = p.position + p.velocity * dt;
      p.move.toRotation = p.turnRate != 0.0f ? p.rotation + p.turnRate * dt : p.rotation;
      p.moved = true;
      place(p, p.move.toPosition, p.move.toRotation);
    }
  }

  Vector2 PositionOf(std::uint32_t id) const { return pieces_.at(id - 1).position; }
  int gathers() const { return gathers_; }

  const std::vector<engine::CharacterObstacle>& Gather(Vector2 lo, Vector2 hi) override {
    ++gathers_;
    gathered_.clear();
    for (const Piece& p : pieces_) {
      Vector2 plo;
      Vector2 phi;
      Bounds(p.obstacle, plo, phi);
      if (phi.x < lo.x || plo.x > hi.x || phi.y < lo.y || plo.y > hi.y) continue;
      gathered_.push_back(p.obstacle);
    }
    return gathered_;
  }
  Vector2 Center(const engine::CharacterObstacle& obstacle) const override {
    Vector2 lo;
    Vector2 hi;
    Bounds(pieces_.at(obstacle.id - 1).obstacle, lo, hi);
    return (lo + hi) * 0.5f;
  }
  bool GroundMove(std::uint32_t ground, engine::CharacterPlatformMove& move) const override {
    if (ground == 0 || ground > pieces_.size() || !pieces_[ground - 1].moved) return false;
    move = pieces_[ground - 1].move;
    return true;
  }

 private:
  struct Piece {
    engine::CharacterObstacle obstacle;
    Vector2 position{};
    float rotation = 0.0f;
    Vector2 velocity{};
    float turnRate = 0.0f;
    bool moved = false;
    engine::CharacterPlatformMove move;
  };

  // As ShapeBuilder::AddBox: the corners about the centre, without Box2D's polygon skin.
  static engine::ShapeProxy BoxShape(Vector2 size) {
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    const b2Vec2 corners[] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape polygon;
    polygon.Set(corners, 4);
    return engine::ShapeProxy::FromShape(polygon, 0);
  }
  static void Bounds(const engine::CharacterObstacle& o, Vector2& lo, Vector2& hi) {
    for (int i = 0; i < o.shape.count; ++i) {
      const b2Vec2 v = b2Mul(o.pose, o.shape.vertices[i]);
      const Vector2 vlo{v.x - o.shape.radius, v.y - o.shape.radius};
      const Vector2 vhi{v.x + o.shape.radius, v.y + o.shape.radius};
      lo = i == 0 ? vlo : Vector2{std::min(lo.x, vlo.x), std::min(lo.y, vlo.y)};
      hi = i == 0 ? vhi : Vector2{std::max(hi.x, vhi.x), std::max(hi.y, vhi.y)};
    }
  }
  static void place(Piece& p, Vector2 position, float degrees) {
    p.position = position;
    p.rotation = degrees;
    p.obstacle.pose.Set(b2Vec2(position.x, position.y), degrees * 0.017453292519943295f);
  }
  std::uint32_t add(const engine::ShapeProxy& shape, Vector2 position, float degrees, bool oneWay, bool kinematic) {
    Piece p;
    p.obstacle.id = static_cast<std::uint32_t>(pieces_.size() + 1);
    p.obstacle.shape = shape;
    p.obstacle.oneWay = oneWay;
    p.obstacle.kinematic = kinematic;
    place(p, position, degrees);
    pieces_.push_back(p);
    return p.obstacle.id;
  }

  std::vector<Piece> pieces_;
  std::vector<engine::CharacterObstacle> gathered_;
  int gathers_ = 0;
};

}  // namespace character_test
