/*
 * Passes game code's requests to the current engine's object store or to the scene loader. It
 * keeps no state of its own, so each call acts on whichever engine is current at that moment.
 */
#include "engine/core/World.h"

#include "engine/core/SceneLoader.h"

namespace engine {

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
  return Engine::Current().objects().Create(std::move(name), parent);
}

GameObject* World::Instantiate(const Template& source, GameObject* parent) {
  return SceneLoader::Instantiate(Engine::Current().objects(), source, parent);
}

GameObject* World::Instantiate(const Template& source, Vector3 position, float rotation, GameObject* parent) {
  return SceneLoader::Instantiate(Engine::Current().objects(), source, parent, position, rotation);
}

// Copies a live object, where the overloads above build from a template.
GameObject* World::Instantiate(GameObject& original, GameObject* parent) {
  return SceneLoader::Clone(Engine::Current().objects(), original, parent);
}

void World::Destroy(GameObject* object) {
  // Null is ignored here and in the two functions below, so a caller can pass on the result of a
  // search that found nothing.
  if (object) Engine::Current().objects().RequestDestroy(*object);
}

void World::Destroy(Component* component) {
  if (component) Engine::Current().objects().RequestDestroy(*component);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Current().objects().MarkPersistent(*object);
}

}  // namespace engine
