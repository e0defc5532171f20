/*
 * Checks once in Awake that the scene can be loaded, then on enabling either asks the game manager
 * to load it or logs an error and does nothing.
 */
#include "level/Triggers/LoadSceneOnEnable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/BasicUtils.h"

void LoadSceneOnEnable::Fields(engine::FieldIO& io) { io.Field("sceneToLoad", sceneToLoad.scenePath); }

void LoadSceneOnEnable::Awake() {
  // Zero is a valid build index, so only negative results count as not found. An empty path is
  // ruled out before the lookup.
  armed_ = !sceneToLoad.scenePath.empty() && BasicUtils::GetSceneBuildIndexByPath(sceneToLoad.scenePath) >= 0;
}

void LoadSceneOnEnable::OnEnable() {
  if (!armed_) {
    // A load that cannot happen would leave the screen faded out for good.
    engine::Log::Error(
        "LoadSceneOnEnable has no scene in the build to load (\"" + sceneToLoad.scenePath + "\")", this);
    return;
  }
  if (GameManager* game = GameManager::instance.get()) game->LoadLevel(sceneToLoad, 0.5f);
}

ENGINE_REGISTER_COMPONENT(LoadSceneOnEnable);
