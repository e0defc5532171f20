/*
 * Provides the shared set-up for physics tests: an engine with physics installed, helpers that
 * place objects and boxes, and a component that writes down contact callbacks. A test builds its
 * scene through the helpers, advances it with explicit steps and then reads the recorded lines in
 * the order they arrived. Layer settings are static, so the scene resets them both when it is
 * built and when it goes.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"

namespace physics_test {

// Records every contact callback its object hears, as "Kind:otherName".
class ContactLog : public engine::Component {
 public:
  // Holds text and no collider pointers, so a line can still be read after the other object has
  // been destroyed.
  std::vector<std::string> lines;
  void OnTriggerEnter2D(engine::Collider2D& other) override { lines.push_back("TriggerEnter:" + other.gameObject().name); }
  void OnTriggerStay2D(engine::Collider2D& other) override { lines.push_back("TriggerStay:" + other.gameObject().name); }
  void OnTriggerExit2D(engine::Collider2D& other) override { lines.push_back("TriggerExit:" + other.gameObject().name); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    lines.push_back("CollisionEnter:" + c.collider->gameObject().name);
  }
  void OnCollisionStay2D(const engine::Collision2D& c) override {
    lines.push_back("CollisionStay:" + c.collider->gameObject().name);
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    lines.push_back("CollisionExit:" + c.collider->gameObject().name);
  }
  // Gives an empty string when nothing was recorded, so a comparison simply fails where back() on
  // an empty vector would be undefined.
  std::string last() const { return lines.empty() ? std::string() : lines.back(); }
};

// One engine with the physics system and layers where everything collides.
struct PhysicsScene {
  engine::Engine engine;
  engine::PhysicsSystem* physics = nullptr;
  PhysicsScene() {
    engine::PhysicsLayers::Reset();
    physics = &engine::PhysicsSystem::Install(engine, false);
  }
  ~PhysicsScene() { engine::PhysicsLayers::Reset(); }
  engine::GameObject* Object(const std::string& name, engine::Vector2 at) {
    engine::GameObject* g = engine::World::CreateGameObject(name);
    g->transform().SetPosition({at.x, at.y, 0.0f});
    return g;
  }
  engine::BoxCollider2D* Box(const std::string& name, engine::Vector2 at, engine::Vector2 size, bool trigger = false) {
    auto* box = Object(name, at)->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    // The component was added with its default shape, so the size and trigger flag set above are
    // applied by this call. Tests that change a shape later call Refresh themselves or leave it to
    // the next step.
    box->Refresh();
    return box;
  }
  // One physics step, outside the frame loop.
  void Step() { physics->PhysicsStep(0.02f); }
};

}  // namespace physics_test
