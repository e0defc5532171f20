#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterBehaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "level/Props/Platforms/MovingObject.h"
#include "tests/level/LevelTestScene.h"

namespace mover_test {

// One stop of a test route.
struct Stop {
  float x = 0.0f, y = 0.0f;
  float speed = 1.0f;
  float wait = 0.5f;
  float rotation = 0.0f;
};

inline nlohmann::json Route(const std::vector<Stop>& stops) {
  nlohmann::json list = nlohmann::json::array();
  for (const Stop& s : stops) {
    list.push_back({{"position", {s.x, s.y}}, {"speed", s.speed}, {"waitTime", s.wait}, {"rotation", s.rotation}});
  }
  return list;
}

// A character that falls onto what is below it and walks at a set pace, as the hero would.
class Walker : public engine::CharacterBehaviour {
 public:
  float walk = 0.0f;
  float fall = -6.0f;
  engine::CharacterActor* actor = nullptr;
  void Initialize(engine::CharacterActor& a) override { actor = &a; }
  void UpdateBehaviour(float /*dt*/) override {
    if (actor) actor->SetVelocity({walk, actor->isGrounded() ? 0.0f : fall, 0.0f});
  }
};

// A level with one mover built as a scene builds it (a box on a kinematic body, its route, a
// room activator, a solid child and a decoration child), and the waypoint events it raises,
// stamped with the time since the scene was built.
struct MoverScene {
  level_test::LevelScene level{{-30.0f, 0.0f}};
  MovingObject* mover = nullptr;
  engine::GameObject* object = nullptr;
  std::vector<std::pair<int, float>> reached;
  float builtAt = 0.0f;

  explicit MoverScene(nlohmann::json fields, engine::Vector2 at = {0.0f, 0.0f}) {
    builtAt = engine::Time::time();
    object = Build(std::move(fields), at);
    mover = object ? object->GetComponent<MovingObject>() : nullptr;
    if (!mover) return;
    for (std::size_t i = 0; i < mover->waypoints.size(); ++i) {
      mover->waypoints[i].OnReachedWaypoint.AddListener(
          [this, i](bool) { reached.emplace_back(static_cast<int>(i), engine::Time::time() - builtAt); });
    }
  }

  // Another mover in the same level.
  static engine::GameObject* Build(nlohmann::json fields, engine::Vector2 at) {
    nlohmann::json components = nlohmann::json::array();
    components.push_back({{"type", "Rigidbody2D"}, {"bodyType", 1}});
    components.push_back({{"type", "BoxCollider2D"}, {"size", {4.0, 0.5}}});
    nlohmann::json moving = {{"type", "MovingObject"}};
    for (auto& [key, value] : fields.items()) moving[key] = value;
    components.push_back(moving);
    components.push_back({{"type", "RoomActivator"}});
    nlohmann::json doc = {{"objects", nlohmann::json::array({{
        {"name", "Mover"},
        {"position", {at.x, at.y}},
        {"components", components},
        {"children", nlohmann::json::array({
            {{"name", "Solid"}, {"layer", 17}},
            {{"name", "Art"}, {"layer", 0}},
        })},
    }})}};
    auto roots = engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), doc, "mover");
    return roots.empty() ? nullptr : roots[0];
  }

  void Frames(int n = 1) { level.Frames(n); }
  void Seconds(float s) { level.Seconds(s); }
  engine::Vector2 At() const { return mover->position(); }
  std::vector<int> ReachedIndices() const {
    std::vector<int> out;
    for (const auto& r : reached) out.push_back(r.first);
    return out;
  }
  engine::GameObject* Child(const char* name) const {
    for (engine::Transform* c : object->transform().children()) {
      if (c->gameObject().name == name) return &c->gameObject();
    }
    return nullptr;
  }

  // A falling walker, set down on the mover.
  Walker* Rider(engine::Vector2 at) {
    engine::GameObject* g = level.scene.Object("Rider", at);
    g->SetLayer(Constants::CHARACTER_LAYER);
    auto* capsule = g->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    capsule->Refresh();
    auto* walker = g->AddComponent<Walker>();
    g->AddComponent<engine::CharacterActor>();
    return walker;
  }
};

}  // namespace mover_test
