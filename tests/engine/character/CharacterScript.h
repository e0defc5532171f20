#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Vector2.h"

namespace character_test {

// FNV-1a over the bit patterns of what it is fed: two runs agree on it only when they agree on
// every bit.
class StateHash {
 public:
  void Add(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Add(bits);
  }
  void Add(bool b) { Add(static_cast<std::uint32_t>(b ? 1 : 0)); }
  void Add(std::uint32_t word) { h_ = (h_ ^ word) * 1099511628211ull; }
  void Add(engine::Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

// One contact as the script sees it: the obstacle by its place in the order of creation (1, 2, ...).
struct ScriptContact {
  engine::Vector2 normal{};
  engine::Vector2 point{};
  std::uint32_t obstacle = 0;
  bool fromPlatform = false;
};

// The result of a scripted run: the hash of every step's state, and the running hash after each step
// (to find where two runs part).
struct ScriptRun {
  std::uint64_t hash = 0;
  std::vector<std::uint64_t> steps;
};

constexpr float k_ScriptDt = 0.02f;

// A fixed scripted run over tiles, a hill, a low ceiling, a wall and a one-way lift that drifts
// up, down and sideways: walking both ways, jumps (forced off the ground), landing on the lift and
// riding it, a stretch with the collider off, a teleport into the air and a forced landing. Every
// step's position, velocity, flags, ground and contacts go into the hash. The driver is a scene
// with a CharacterActor, or the bare step on a fake world; it builds the obstacles in the order
// asked (their ids follow that order) and offers:
//   Box(center, size), Polygon(points), Lift(center, size) (a one-way kinematic box),
//   SetLiftVelocity(v), Step(velocity), Teleport(p), ForceGrounded(), ForceNotGrounded(),
//   SetColliderEnabled(on), and reads Position(), LiftPosition(), Grounded(), WasGrounded(),
//   Stable(), WasStable(), GroundNormal(), SlopeAngle(), OnEdge(), EdgeAngle(), HitWall(),
//   Ground() (the obstacle's place, 0 for none) and Contacts().
template <class Driver>
ScriptRun RunScript(Driver& d) {
  for (int i = -5; i < 60; ++i) d.Box({static_cast<float>(i), -0.5f}, {1.0f, 1.0f});
  d.Polygon({{14.0f, 0.0f}, {24.0f, 0.0f}, {20.0f, 1.456f}, {18.0f, 1.456f}});
  d.Box({32.0f, 2.6f}, {4.0f, 0.4f});
  d.Box({45.0f, 3.0f}, {1.0f, 6.0f});
  d.Lift({6.0f, 0.6f}, {3.0f, 0.2f});
  d.Start({0.0f, 0.51f});
  ScriptRun run;
  StateHash hash;
  float vy = 0.0f;
  for (int step = 0; step < 700; ++step) {
    d.SetLiftVelocity({std::cos(static_cast<float>(step) * 0.03f), std::sin(static_cast<float>(step) * 0.05f) * 0.5f});
    const float vx = step < 300 ? 5.0f : step < 350 ? -3.0f : step < 550 ? 6.0f : step < 600 ? 3.0f : 2.0f;
    if (step == 575) d.SetColliderEnabled(false);
    if (step == 585) d.SetColliderEnabled(true);
    if (step == 600) d.Teleport({2.0f, 3.0f});
    if (step == 640) d.ForceGrounded();
    if (d.Grounded() && step % 40 == 0) {
      d.ForceNotGrounded();
      vy = 9.0f;
    }
    for (const ScriptContact& c : d.Contacts()) {
      if (c.normal.y < -0.5f && vy > 0.0f) vy = 0.0f;  // a ceiling ends the rise
    }
    vy = d.Grounded() && vy <= 0.0f ? 0.0f : vy - 30.0f * k_ScriptDt;
    d.Step({vx, vy});
    hash.Add(d.Position());
    hash.Add(vy);
    hash.Add(d.LiftPosition());
    hash.Add(d.Grounded());
    hash.Add(d.WasGrounded());
    hash.Add(d.Stable());
    hash.Add(d.WasStable());
    hash.Add(d.GroundNormal());
    hash.Add(d.SlopeAngle());
    hash.Add(d.OnEdge());
    hash.Add(d.EdgeAngle());
    hash.Add(d.HitWall());
    hash.Add(d.Ground());
    const std::vector<ScriptContact> contacts = d.Contacts();
    hash.Add(static_cast<std::uint32_t>(contacts.size()));
    for (const ScriptContact& c : contacts) {
      hash.Add(c.normal);
      hash.Add(c.point);
      hash.Add(c.obstacle);
      hash.Add(c.fromPlatform);
    }
    run.steps.push_back(hash.value());
  }
  run.hash = hash.value();
  return run;
}

// The run's hash, recorded once from the scene and met by the bare step: any change to the
// controller's arithmetic, or a build whose floating point differs, changes it. Change it only
// for an intended change of the movement (and then the replays change too).
constexpr std::uint64_t k_ScriptHash = 0xbacb048198b5babcull;

}  // namespace character_test
