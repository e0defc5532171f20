/*
 * Checks its scene once in Awake and, on first contact with the hero, stops the hero and asks the
 * game manager to load it. Contacts pass through one handler, where armed_ and loadFlag decide
 * whether anything happens.
 */
#include "level/Triggers/TriggerLoadLevel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"

void TriggerLoadLevel::Fields(engine::FieldIO& io) { io.Field("sceneToLoad", sceneToLoad.scenePath); }

void TriggerLoadLevel::Awake() {
  if (sceneToLoad.scenePath.empty()) {
    engine::Log::Error("Level Exit has no scene defined!", this);
    armed_ = false;
    return;
  }
  // A scene outside the build would fade to black and never load: such a trigger stays inert.
  armed_ = BasicUtils::GetSceneBuildIndexByPath(sceneToLoad.scenePath) >= 0;
  if (!armed_)
    engine::Log::Error("Level Exit scene \"" + sceneToLoad.scenePath + "\" is not in the build", this);
}

void TriggerLoadLevel::OnTriggerEnter2D(engine::Collider2D& other) { OnTriggerEnter(other.gameObject()); }

void TriggerLoadLevel::OnTriggerEnter(engine::GameObject& other) {
  // An unarmed trigger leaves before touching the hero, who would otherwise hang without gravity
  // with no load to follow.
  if (loadFlag || !armed_ || !other.CompareTag(Constants::PLAYER_TAG)) return;
  // Set before the load is requested, so a second contact while it is under way does not request
  // another.
  loadFlag = true;
  GameManager* game = GameManager::instance.get();
  if (!game) return;
  if (Hero* hero = game->hero.get()) {
    // Both are needed to hold the hero in place: gravity would start a new fall, and the old
    // velocity would carry them on.
    hero->SetGravityEnabled(false);
    hero->ResetVelocity();
  }
  game->LoadLevel(sceneToLoad, 0.5f);
}

ENGINE_REGISTER_COMPONENT(TriggerLoadLevel);
