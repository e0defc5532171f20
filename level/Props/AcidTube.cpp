/*
 * Sets up the bubbles once, in Awake, from the tube's drawn size and the particle system's own
 * speed. If either the renderer or the particles are absent, it logs an error and changes nothing.
 */
#include "level/Props/AcidTube.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_COMPONENT(AcidTube);

namespace {

// Starts from the children, so a particle system on the tube's own object is passed over. The
// first hit in child order wins.
engine::ParticleSystem* firstChildParticles(const engine::GameObject& object) {
  for (engine::Transform* child : object.transform().children()) {
    if (auto* found = child->gameObject().GetComponentInChildren<engine::ParticleSystem>(true)) return found;
  }
  return nullptr;
}

}  // namespace

void AcidTube::Awake() {
  engine::Renderer* tube = GetComponent<engine::SpriteRenderer>();
  if (!tube) tube = GetComponent<engine::ShapeRenderer>();
  engine::ParticleSystem* bubbles = firstChildParticles(gameObject());
  if (!tube || !bubbles) {
    engine::Log::Error("AcidTube needs a sprite on its object and bubbles below it", this);
    return;
  }
  const float height = tube->worldBounds().height;
  const float fastest = bubbles->startSpeed.max;
  if (fastest > 0.0f) {
    // Rounded down to whole seconds: a tube 7 high with a top speed of 2 gives 3.5, so bubbles
    // live 3 seconds and the fastest climbs 6, staying inside the tube.
    bubbles->startLifetime = engine::FloatRange(std::floor(height / fastest));
  } else {
    // Bubbles that never rise would live for ever: they keep their authored lifetime.
    engine::Log::Error("AcidTube's bubbles have no start speed (" + std::to_string(fastest) +
                           "); their lifetime is left as authored",
                       this);
  }
  bubbles->SetSortingOrder(tube->sortingOrder() - 1);
  bubbles->Play();
}
