// One physics step of a level's moving platforms: 40 waypoint movers and 20 circle movers, each
// carrying a character that stands on it, stepped by the character simulation with Box2D's step.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterBehaviour.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "level/Props/Platforms/MovingObject.h"
#include "level/Props/Platforms/MovingObjectCircle.h"

namespace {

// Stands where it is put: falls onto what is below and rests there.
class Rider final : public engine::CharacterBehaviour {
 public:
  // Null until Initialize hands over the actor, which is why the update checks it.
  engine::CharacterActor* actor = nullptr;
  void Initialize(engine::CharacterActor& a) override { actor = &a; }
  void UpdateBehaviour(float /*dt*/) override {
    // The velocity is set anew at every update, so a fall keeps a flat 6 units per second instead
    // of speeding up. On the ground a slight downward speed keeps the rider pressed to its
    // platform.
    if (actor) actor->SetVelocity({0.0f, actor->isGrounded() ? -0.5f : -6.0f, 0.0f});
  }
};

// Describes one waypoint platform as scene data. Platforms 3 wide stand 8 apart, so 5 units stay
// free between neighbours: mover 2 is at x = 16, mover 3 at x = 24.
nlohmann::json Mover(int i) {
  const float x = 8.0f * static_cast<float>(i);
  return {{"name", "mover"},
          {"position", {x, 0.0f}},
          {"components",
           nlohmann::json::array(
               {{{"type", "Rigidbody2D"}, {"bodyType", 1}},
                {{"type", "BoxCollider2D"}, {"size", {3.0, 0.4}}},
                {{"type", "MovingObject"},
                 {"loopType", 1},
                 {"waypoints", nlohmann::json::array({{{"position", {0, 0}}, {"speed", 2}, {"waitTime", 0}, {"ease", 3}},
                                                      {{"position", {3, 2}}, {"speed", 2}, {"waitTime", 0}, {"rotation", 10}}})}},
                {{"type", "RoomActivator"}}})}};
}

// The circle movers have a row of their own at height 20, clear of the waypoint movers. With
// radius 3 and half a width of 1.5, a level platform reaches 4.5 units sideways from its circle's
// centre; two neighbours need 9 of the 16 units between them.
nlohmann::json Circle(int i) {
  const float x = 16.0f * static_cast<float>(i);
  return {{"name", "circle"},
          {"position", {x, 20.0f}},
          {"components", nlohmann::json::array({{{"type", "Rigidbody2D"}, {"bodyType", 1}},
                                                {{"type", "BoxCollider2D"}, {"size", {3.0, 0.4}}},
                                                {{"type", "MovingObjectCircle"}, {"radius", 3}, {"timeForFullRotation", 8}},
                                                {{"type", "RoomActivator"}}})}};
}

// Puts a rider just above a platform's centre point. The capsule's lower end is at 0.75 - 0.5 =
// 0.25 and the platform's top at 0.4 / 2 = 0.2, so it starts with a gap of 0.05 and no overlap.
void PlaceRider(engine::Vector2 on) {
  engine::GameObject* g = engine::World::CreateGameObject("rider");
  g->transform().SetPosition({on.x, on.y + 0.75f, 0.0f});
  auto* capsule = g->AddComponent<engine::CapsuleCollider2D>();
  capsule->size = {0.5f, 1.0f};
  // The size is written straight to the field after the component was added, so Refresh follows to
  // apply it.
  capsule->Refresh();
  g->AddComponent<Rider>();
  g->AddComponent<engine::CharacterActor>();
}

// Builds 60 platforms through the scene loader, sets a rider on each, and times one character step
// followed by one physics step. Both are called by hand, so the rest of an engine frame is not in
// the figure.
void BM_MoverStep(benchmark::State& state) {
  engine::Engine engine;
  engine::PhysicsLayers::Reset();
  auto& physics = engine::PhysicsSystem::Install(engine, false);
  engine::Physics2D::SetGravity({0.0f, -30.0f});
  auto* sim = engine::World::CreateGameObject("GameManager")->AddComponent<engine::CharacterSimulation>();
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < 40; ++i) objects.push_back(Mover(i));
  for (int i = 0; i < 20; ++i) objects.push_back(Circle(i));
  // The JSON library reads braces around a name and value pair as an object, so the loader gets
  // one object whose "objects" entry is the list of 60.
  auto roots = engine::SceneLoader::BuildScene(engine.objects(), {{"objects", objects}}, "movers");
  for (engine::GameObject* g : roots) {
    if (auto* m = g->GetComponent<MovingObject>()) {
      m->SetActive(true);
      PlaceRider(m->position());
    } else if (auto* c = g->GetComponent<MovingObjectCircle>()) {
      c->SetActive(true);
      PlaceRider(c->position());
    }
  }
  // An untimed 20 * 0.02 = 0.4 s lets the riders land: falling at 6 units per second they cover
  // 0.12 a step, more than the gap of 0.05.
  for (int i = 0; i < 20; ++i) {
    sim->Step(0.02f);
    physics.PhysicsStep(0.02f);
  }
  for (auto _ : state) {
    sim->Step(0.02f);
    physics.PhysicsStep(0.02f);
  }
  benchmark::DoNotOptimize(roots.data());
  // Gravity is set through a static call and not on this engine, so it is put back before leaving.
  engine::Physics2D::SetGravity({0.0f, -9.81f});
}

BENCHMARK(BM_MoverStep)->Unit(benchmark::kMicrosecond);

}  // namespace
