/*
 * Makes the first InputManager to wake the shared, persistent instance and destroys later ones;
 * isInstance_ marks the one that was kept, so a duplicate's OnDestroy leaves the shared handle
 * alone.
 */
#include "flow/InputManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

ENGINE_REGISTER_COMPONENT(InputManager);

engine::Ref<InputManager> InputManager::instance;

void InputManager::Awake() {
  if (instance) {
    engine::World::Destroy(&gameObject());
    return;
  }
  instance = this;
  isInstance_ = true;
  engine::World::DontDestroyOnLoad(&gameObject());
  if (!engine::InputSystem::Get()) engine::Log::Error("InputManager: the input system is not running", this);
}

void InputManager::OnDestroy() {
  if (isInstance_) instance = nullptr;
}
