/*
 * Gives level tests a small world that moves only when they step it. LevelScene installs audio on
 * the test engine, adds a manager object and then a hero, links the two by hand and runs one
 * frame, so a test starts with objects that have already been stepped once. From there Frames and
 * Seconds drive the engine in fixed steps, Place adds templates, MoveHero brings about contacts
 * and Played reads back which sounds were started.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/ScopedGlobals.h"

namespace level_test {

// Fixed step in seconds, so 50 frames make one second; tests that count frames rely on it for
// their timings.
constexpr float k_Dt = 0.02f;

// Sounds the level objects play, each a named tone so the null backend can count them.
inline constexpr const char* k_LevelBank = R"({
  "buses": ["bus:/SFX"],
  "sounds": {"hit": {"tone": {"duration": 0.1}}, "checkpoint": {"tone": {"duration": 0.1}},
             "dropoff": {"tone": {"duration": 0.1}}, "open": {"tone": {"duration": 0.1}},
             "collect": {"tone": {"duration": 0.1}}},
  "events": {
    "event:/Hazards/Hit": {"bus": "bus:/SFX", "sound": "hit"},
    "event:/Props/Checkpoint": {"bus": "bus:/SFX", "sound": "checkpoint"},
    "event:/Props/Collect": {"bus": "bus:/SFX", "sound": "collect"},
    "event:/Bots/Freed": {"bus": "bus:/SFX", "sound": "collect"},
    "event:/Bots/Banked": {"bus": "bus:/SFX", "sound": "dropoff"},
    "event:/Props/Exit": {"bus": "bus:/SFX", "sound": "open"},
    "event:/Hazards/Spikes": {"bus": "bus:/SFX", "sound": "hit"},
    "event:/Props/HiddenObjectReveal": {"bus": "bus:/SFX", "sound": "open"}
  }
})";

// A headless level: physics, audio into a recording backend, the game manager with the hero
// (body, actor, health) stepped by its character simulation, and templates placed as a scene
// would place them.
struct LevelScene {
  testsupport::ScopedGravity gravity;  // set below; the old one back once the scene has gone
  // Declared ahead of audio because members are initialised in declaration order and installing
  // audio needs scene.engine.
  physics_test::PhysicsScene scene;
  engine::AudioSystem& audio;
  // Taken from audio, so it has to be initialised after it; the dereference relies on the null
  // backend installed there.
  engine::NullAudioBackend& calls;
  GameManager* manager = nullptr;
  engine::GameObject* heroObject = nullptr;
  Hero* hero = nullptr;
  Health* health = nullptr;

  explicit LevelScene(engine::Vector2 heroAt = {0.0f, 0.0f})
      : audio(engine::AudioSystem::Install(scene.engine,
                                           engine::AudioBank::Parse(k_LevelBank, ".", "level test bank"),
                                           std::make_unique<engine::NullAudioBackend>())),
        calls(*audio.nullBackend()) {
    engine::Physics2D::SetGravity({0.0f, 0.0f});
    engine::GameObject* managerObject = scene.Object("GameManager", {0, 0});
    managerObject->AddComponent<engine::CharacterSimulation>();
    managerObject->AddComponent<DefinedSkins>();
    manager = managerObject->AddComponent<GameManager>();
    engine::Engine::Current().objects().BeginBatch();
    heroObject = scene.Object("Hero", heroAt);
    heroObject->tag = std::string(Constants::PLAYER_TAG);
    heroObject->SetLayer(Constants::CHARACTER_LAYER);
    auto* capsule = heroObject->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    heroObject->AddComponent<engine::CharacterActor>();
    health = heroObject->AddComponent<Health>();
    // The hero object has to outlast its own death, because tests go on reading health through
    // this pointer.
    health->autoDespawn = false;
    hero = heroObject->AddComponent<Hero>();
    engine::Engine::Current().objects().EndBatch();
    // The size was assigned after the collider was added, so the collider is refreshed before the
    // first step uses it.
    capsule->Refresh();
    manager->hero = hero;
    Frames(1);
  }
  ~LevelScene() {
    // A destructor body runs before the members are destroyed, so the engine still exists while
    // the cached templates are released.
    engine::Template::ClearCache();
  }

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) scene.engine.Frame(k_Dt);
  }
  // Adding a half before the cast rounds to the nearest frame: 0.5 s gives 25.5 and so 25 frames.
  // A bare cast could lose a frame when the division lands just under a whole number.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / k_Dt + 0.5f)); }

  engine::GameObject* Place(const std::string& templatePath, engine::Vector2 at) {
    engine::Template source = engine::Template::Load(templatePath);
    return engine::SceneLoader::Instantiate(engine::Engine::Current().objects(), source, nullptr,
                                            engine::Vector3{at.x, at.y, 0.0f});
  }
  // Puts the hero somewhere at once; the contact pass sees it there in the next step.
  void MoveHero(engine::Vector2 to) {
    // The hero and its transform are given the same point, so they agree before the next step. The
    // teleport also releases a held hook, so a test that needs a hold must set it after this call.
    hero->TeleportToPosition({to.x, to.y, 0.0f});
    heroObject->transform().SetPosition({to.x, to.y, 0.0f});
  }
  int Played(std::string_view sound) const { return calls.Count(engine::AudioCall::Kind::Play, sound); }
};

}  // namespace level_test
