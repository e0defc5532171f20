// One physics step of a level-sized scene: the character simulation (one actor, 40 moving
// kinematic platforms), the Box2D step of 20 dynamic bodies, the contact pass over 60 triggers and
// 300 static tiles, and 64 casts, as a level's lasers, mines and the hook would make.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// A platform that swings sideways. Its speed is 2 * cos(time + phase), which adds up to a swing of
// about 2 units to either side of a middle point, at most 2 units per second.
class Shuttle final : public engine::KinematicPlatform {
 public:
  float phase = 0.0f;
  float time = 0.0f;
  void UpdateKinematicActor(float dt) override {
    KinematicPlatform::UpdateKinematicActor(dt);
    time += dt;
    const engine::Vector2 p = position();
    // The target is the present position plus one step of that speed: with phase 0 and a dt of
    // 0.02 the first move is about 0.04 units.
    MovePosition({p.x + std::cos(time + phase) * 2.0f * dt, p.y});
  }
};

engine::GameObject* At(const char* name, float x, float y) {
  engine::GameObject* g = engine::World::CreateGameObject(name);
  g->transform().SetPosition({x, y, 0.0f});
  return g;
}

// The size and the trigger flag are set after the component is added, so Refresh comes last to
// apply both.
engine::BoxCollider2D* Box(engine::GameObject* g, float w, float h, bool trigger) {
  auto* box = g->AddComponent<engine::BoxCollider2D>();
  box->size = {w, h};
  box->isTrigger = trigger;
  box->Refresh();
  return box;
}

// Builds the scene in code and then times steps made of a character step, a physics step and the
// casts. There is no warm-up, so the crates' first fall is part of the timed steps.
void BM_PhysicsStep(benchmark::State& state) {
  engine::Engine engine;
  engine::PhysicsLayers::Reset();
  auto& physics = engine::PhysicsSystem::Install(engine, false);
  engine::Physics2D::SetGravity({0.0f, -30.0f});
  auto* sim = At("GameManager", 0.0f, 0.0f)->AddComponent<engine::CharacterSimulation>();
  for (int i = 0; i < 300; ++i) {
    // A floor strip with a few ledges above it.
    const float x = static_cast<float>(i % 200);
    // The first 200 tiles lie side by side with their tops at 0. The other 100 are ledges at
    // heights 4 to 10: tile 205 is at x = 5 and y = 4 + 205 % 7 = 6.
    const float y = i < 200 ? -0.5f : 4.0f + static_cast<float>(i % 7);
    Box(At("tile", x, y), 1.0f, 1.0f, false);
  }
  for (int i = 0; i < 40; ++i) {
    engine::GameObject* g = At("platform", 5.0f * static_cast<float>(i), 2.5f);
    Box(g, 2.0f, 0.3f, false);
    // A different phase for each platform keeps them from moving in unison.
    g->AddComponent<Shuttle>()->phase = static_cast<float>(i);
  }
  for (int i = 0; i < 60; ++i) Box(At("trigger", 3.3f * static_cast<float>(i), 1.0f), 1.0f, 2.0f, true);
  for (int i = 0; i < 20; ++i) {
    // The extra 0.5 drops each crate over the seam between two floor tiles. Its lower edge starts
    // at 1.5 - 0.4 = 1.1 above the floor.
    engine::GameObject* g = At("crate", 10.0f * static_cast<float>(i) + 0.5f, 1.5f);
    g->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
    g->AddComponent<engine::Rigidbody2D>();
  }
  // With a capsule 1 high, the lower end starts 0.01 above the floor, so the hero does not begin
  // inside it.
  engine::GameObject* hero = At("hero", 2.0f, 0.51f);
  auto* capsule = hero->AddComponent<engine::CapsuleCollider2D>();
  capsule->size = {0.5f, 1.0f};
  capsule->Refresh();
  auto* actor = hero->AddComponent<engine::CharacterActor>();
  int step = 0;
  for (auto _ : state) {
    // The direction flips every 100 steps, which is 2 s: up to 12 units to the right in steps 0 to
    // 99, then back to the left in steps 100 to 199.
    const float vx = (step / 100) % 2 == 0 ? 6.0f : -6.0f;
    actor->SetVelocity({vx, actor->isGrounded() ? 0.0f : -5.0f, 0.0f});
    sim->Step(0.02f);
    physics.PhysicsStep(0.02f);
    for (int c = 0; c < 64; ++c) {
      // The origins run from x = 0 to 189, all above the floor strip, and alternate between 32
      // rays and 32 circles.
      const engine::Vector2 origin{static_cast<float>(c * 3), 3.0f};
      if (c % 2 == 0) {
        // Nothing reads the results, so DoNotOptimize keeps the casts from being optimized away.
        benchmark::DoNotOptimize(engine::Physics2D::Raycast(origin, {0.3f, -1.0f}, 10.0f));
      } else {
        benchmark::DoNotOptimize(engine::Physics2D::CircleCast(origin, 0.5f, {1.0f, -0.2f}, 6.0f));
      }
    }
    ++step;
  }
  // Puts back the gravity changed above, which is set by a static call and not on this engine.
  engine::Physics2D::SetGravity({0.0f, -9.81f});
}

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
