#pragma once

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/character/CharacterMotor.h"
#include "engine/character/CharacterSettings.h"
#include "engine/character/CharacterState.h"
#include "engine/math/Vector2.h"
#include "tests/engine/character/FakeCharacterWorld.h"

namespace character_test {

using engine::CharacterMotor;
using engine::CharacterSettings;
using engine::CharacterState;
using engine::Vector2;

constexpr float k_Dt = 0.02f;
constexpr float k_Skin = 0.01f;
// The actor's position is the centre of its capsule (0.5 wide, 1 high): the feet are 0.5 below.
constexpr float k_HalfHeight = 0.5f;
// Standing on ground whose top is at y: the position keeps the skin between feet and ground.
constexpr float StandingY(float top) { return top + k_HalfHeight + k_Skin; }

// The test actor: a vertical capsule 0.5 wide and 1 high, upright, with the controller's defaults.
inline CharacterSettings TestSettings() {
  CharacterSettings s;
  s.segmentA = {0.0f, -0.25f};
  s.segmentB = {0.0f, 0.25f};
  s.radius = 0.25f;
  s.skinWidth = k_Skin;
  return s;
}

// One line of a script: steps with a velocity (in the fake world, or with the collider off), or
// one of the actor's operations between steps.
struct Action {
  enum class Kind { Move, Free, ForceGrounded, ForceNotGrounded, Teleport };
  Kind kind = Kind::Move;
  Vector2 value{};  // the velocity of a move, the place of a teleport
  int steps = 1;
};
inline Action Move(Vector2 velocity, int steps = 1) { return {Action::Kind::Move, velocity, steps}; }
inline Action Free(Vector2 velocity, int steps = 1) { return {Action::Kind::Free, velocity, steps}; }
inline Action ForceGrounded() { return {Action::Kind::ForceGrounded, {}, 0}; }
inline Action ForceNotGrounded() { return {Action::Kind::ForceNotGrounded, {}, 0}; }
inline Action Teleport(Vector2 to) { return {Action::Kind::Teleport, to, 0}; }
// The actions, times times over.
inline std::vector<Action> Repeat(int times, const std::vector<Action>& actions) {
  std::vector<Action> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), actions.begin(), actions.end());
  return out;
}
inline std::vector<Action> Then(std::vector<Action> a, const std::vector<Action>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What the state must be after the script; unset fields are not checked. Built by chaining:
// Expect().Grounded(true).At({0, 0.51f}).
struct Expect {
  std::optional<bool> grounded;
  std::optional<bool> wasGrounded;
  std::optional<bool> stable;
  std::optional<bool> wasStable;
  std::optional<bool> hitWall;
  std::optional<bool> onEdge;
  std::optional<float> slopeAngle;  // degrees, within half a degree
  std::optional<float> edgeAngle;   // degrees, within a degree
  std::optional<Vector2> position;  // within tolerance
  float tolerance = 2e-3f;
  std::optional<float> minY;
  std::optional<float> maxY;
  std::optional<std::uint32_t> ground;  // obstacle id, 0 for none
  std::vector<Vector2> contactNormals;  // each within 0.05 of some contact's normal
  std::optional<int> contacts;          // how many
  std::optional<bool> pushed;           // some contact is a platform's push
  std::optional<int> passing;           // how many one-way shapes the actor is inside of

  Expect& Grounded(bool v) { return set(grounded, v); }
  Expect& WasGrounded(bool v) { return set(wasGrounded, v); }
  Expect& Stable(bool v) { return set(stable, v); }
  Expect& WasStable(bool v) { return set(wasStable, v); }
  Expect& HitWall(bool v) { return set(hitWall, v); }
  Expect& OnEdge(bool v) { return set(onEdge, v); }
  Expect& SlopeAngle(float v) { return set(slopeAngle, v); }
  Expect& EdgeAngle(float v) { return set(edgeAngle, v); }
  Expect& At(Vector2 v) { return set(position, v); }
  Expect& Within(float v) {
    tolerance = v;
    return *this;
  }
  Expect& MinY(float v) { return set(minY, v); }
  Expect& MaxY(float v) { return set(maxY, v); }
  Expect& Ground(std::uint32_t v) { return set(ground, v); }
  Expect& Normals(std::vector<Vector2> v) {
    contactNormals = std::move(v);
    return *this;
  }
  Expect& Contacts(int v) { return set(contacts, v); }
  Expect& Pushed(bool v) { return set(pushed, v); }
  Expect& Passing(int v) { return set(passing, v); }

 private:
  template <class T, class V>
  Expect& set(std::optional<T>& field, V v) {
    field = static_cast<T>(v);
    return *this;
  }
};

// One line of a table: a world, a start, a script and what must hold at its end.
struct MotorCase {
  const char* name = "";
  void (*world)(FakeCharacterWorld&) = nullptr;
  Vector2 start{};
  std::vector<Action> script;
  Expect expect;
  float maxGroundAngle = 85.0f;

  MotorCase& MaxGroundAngle(float degrees) {
    maxGroundAngle = degrees;
    return *this;
  }
};

inline MotorCase Case(const char* name, void (*world)(FakeCharacterWorld&), Vector2 start, std::vector<Action> script,
                      Expect expect) {
  MotorCase c;
  c.name = name;
  c.world = world;
  c.start = start;
  c.script = std::move(script);
  c.expect = std::move(expect);
  return c;
}

inline void PrintTo(const MotorCase& c, std::ostream* os) { *os << c.name; }

// "box ledge" -> "box_ledge": gtest names take letters, digits and underscores.
inline std::string CaseName(const ::testing::TestParamInfo<MotorCase>& info) {
  std::string out;
  for (const char* p = info.param.name; *p; ++p) {
    out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return out;
}

inline CharacterState RunCase(const MotorCase& c, FakeCharacterWorld& world) {
  CharacterSettings settings = TestSettings();
  settings.maxGroundAngle = c.maxGroundAngle;
  CharacterState s;
  s.position = c.start;
  for (const Action& a : c.script) {
    switch (a.kind) {
      case Action::Kind::Move:
      case Action::Kind::Free:
        for (int i = 0; i < a.steps; ++i) {
          world.MovePlatforms(k_Dt);
          CharacterMotor::Advance(s, settings, a.kind == Action::Kind::Move ? &world : nullptr, a.value, k_Dt);
        }
        break;
      case Action::Kind::ForceGrounded:
        CharacterMotor::ForceGrounded(s);
        break;
      case Action::Kind::ForceNotGrounded:
        CharacterMotor::ForceNotGrounded(s);
        break;
      case Action::Kind::Teleport:
        CharacterMotor::Teleport(s, a.value);
        break;
    }
  }
  return s;
}

inline std::string Describe(const CharacterState& s) {
  std::string text = "position (" + std::to_string(s.position.x) + ", " + std::to_string(s.position.y) + ")" +
                     (s.grounded ? " grounded" : "") + (s.stable ? " stable" : "") + (s.hitWall ? " wall" : "") +
                     (s.onEdge ? " edge" : "") + " ground " + std::to_string(s.ground) + " contacts:";
  for (const auto& c : s.contacts) {
    text += " [" + std::to_string(c.obstacle) + " (" + std::to_string(c.normal.x) + ", " + std::to_string(c.normal.y) +
            ")" + (c.fromPlatform ? " push" : "") + "]";
  }
  return text;
}

inline void CheckExpect(const Expect& e, const CharacterState& s) {
  SCOPED_TRACE(Describe(s));
  if (e.grounded) {
    EXPECT_EQ(s.grounded, *e.grounded) << "grounded";
  }
  if (e.wasGrounded) {
    EXPECT_EQ(s.wasGrounded, *e.wasGrounded) << "was grounded";
  }
  if (e.stable) {
    EXPECT_EQ(s.stable, *e.stable) << "stable";
  }
  if (e.wasStable) {
    EXPECT_EQ(s.wasStable, *e.wasStable) << "was stable";
  }
  if (e.hitWall) {
    EXPECT_EQ(s.hitWall, *e.hitWall) << "hit wall";
  }
  if (e.onEdge) {
    EXPECT_EQ(s.onEdge, *e.onEdge) << "on edge";
  }
  if (e.slopeAngle) {
    EXPECT_NEAR(s.slopeAngle, *e.slopeAngle, 0.5f) << "slope angle";
  }
  if (e.edgeAngle) {
    EXPECT_NEAR(s.edgeAngle, *e.edgeAngle, 1.0f) << "edge angle";
  }
  if (e.position) {
    EXPECT_NEAR(s.position.x, e.position->x, e.tolerance) << "x";
    EXPECT_NEAR(s.position.y, e.position->y, e.tolerance) << "y";
  }
  if (e.minY) {
    EXPECT_GE(s.position.y, *e.minY) << "y";
  }
  if (e.maxY) {
    EXPECT_LE(s.position.y, *e.maxY) << "y";
  }
  if (e.ground) {
    EXPECT_EQ(s.ground, *e.ground) << "ground";
  }
  for (Vector2 n : e.contactNormals) {
    bool found = false;
    for (const auto& c : s.contacts) found |= Vector2::Distance(c.normal, n) < 0.05f;
    EXPECT_TRUE(found) << "a contact with normal (" << n.x << ", " << n.y << ")";
  }
  if (e.contacts) {
    EXPECT_EQ(static_cast<int>(s.contacts.size()), *e.contacts) << "contacts";
  }
  if (e.pushed) {
    bool pushed = false;
    for (const auto& c : s.contacts) pushed |= c.fromPlatform;
    EXPECT_EQ(pushed, *e.pushed) << "pushed by a platform";
  }
  if (e.passing) {
    EXPECT_EQ(static_cast<int>(s.passing.size()), *e.passing) << "passing";
  }
}

}  // namespace character_test
