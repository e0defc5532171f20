#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "tests/level/LevelTestScene.h"

namespace hazard_test {

// A headless level with tweens, where hazard devices are placed from their templates (or from
// scene objects written inline) and the hero's death is watched: the name on record at the
// moment the death is raised is kept.
struct HazardScene : level_test::LevelScene {
  std::optional<std::string> nameAtDeath;

  explicit HazardScene(engine::Vector2 heroAt = {0.0f, 0.0f}) : LevelScene(heroAt) {
    engine::TweenSystem::Install(scene.engine);
    health->OnDeath.Subscribe([this] { nameAtDeath = manager->LastDeathHazard.value_or("<none>"); });
  }

  // Scene objects as a scene file holds them; the roots, in order.
  std::vector<engine::GameObject*> Build(const nlohmann::json& objects) {
    const nlohmann::json document{{"objects", objects}};
    return engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), document, "inline hazard scene");
  }
  engine::GameObject* Build(const nlohmann::json& object, int) { return Build(nlohmann::json::array({object})).front(); }

  // A static wall of the level's ground layer.
  engine::BoxCollider2D* Wall(engine::Vector2 at, engine::Vector2 size) {
    engine::BoxCollider2D* box = scene.Box("wall", at, size);
    box->gameObject().SetLayer(Constants::STATIC_OBSTACLE_LAYER);
    box->Refresh();
    return box;
  }

  // Something with health that is not the hero: a kinematic box on the dynamic-obstacle layer.
  Health* Victim(engine::Vector2 at, const std::string& name = "victim") {
    engine::Engine::Current().objects().BeginBatch();
    engine::BoxCollider2D* box = scene.Box(name, at, {0.5f, 0.5f});
    box->gameObject().SetLayer(Constants::CHARACTER_LAYER);
    box->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    Health* h = box->gameObject().AddComponent<Health>();
    h->autoDespawn = false;
    engine::Engine::Current().objects().EndBatch();
    box->Refresh();
    return h;
  }
};

}  // namespace hazard_test
