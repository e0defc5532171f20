/*
 * Fades a prop out through its material after the hero's first touch. Awake collects the renderers
 * on the object and below and gives their materials the starting values; the trigger callback only
 * raises a flag and plays the sound. Update then advances one shared amount and writes it to the
 * renderers still alive, until the component switches itself off.
 */
#include "level/Props/DissolveEffect.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "foundation/Util/Constants.h"

ENGINE_REGISTER_COMPONENT(DissolveEffect);

void DissolveEffect::Fields(engine::FieldIO& io) { io.Field("activateSound", activateSound); }

// Our renderers draw the dissolve from the material's amount themselves; naming the material
// after the shader keeps what the prop is drawn with readable.
void DissolveEffect::Awake() {
  std::vector<engine::Renderer*> found;
  gameObject().GetComponentsInChildren<engine::Renderer>(found, true);
  materials.clear();
  for (engine::Renderer* renderer : found) {
    renderer->SetEnabled(true);
    engine::Material& material = renderer->material();
    material.name = k_ShaderName;
    material.SetFloat(dissolveProp, 0.0f);
    material.SetFloat(noiseProp, noiseScale);
    material.SetColor(edgeProp, dissolveEdgeColor);
    materials.emplace_back(renderer);
  }
}

void DissolveEffect::OnTriggerEnter2D(engine::Collider2D& other) {
  // The flag is never lowered here, so a second entry neither restarts the fade nor repeats the
  // sound.
  if (!isActiveAndEnabled() || isDissolving || !other.gameObject().CompareTag(Constants::PLAYER_TAG)) return;
  isDissolving = true;
  if (!activateSound.empty()) engine::Audio::PlayOneShotAttached(activateSound, gameObject());
}

void DissolveEffect::Update() {
  if (!isDissolving) return;
  // At the default speed of 2 per second, the amount goes from 0 to 1 in half a second; the clamp
  // stops a long frame from overshooting.
  dissolveAmount = std::clamp(dissolveAmount + dissolveSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  writeAmount();
  if (dissolveAmount >= 1.0f) SetEnabled(false);
}

void DissolveEffect::writeAmount() {
  for (const engine::Ref<engine::Renderer>& renderer : materials) {
    if (engine::Renderer* r = renderer.get()) r->material().SetFloat(dissolveProp, dissolveAmount);
  }
}
