/*
 * Pushes characters resting against a dynamic body by turning that body's velocity into a force on
 * theirs at each reported contact.
 */
#include "level/Props/Platforms/CharacterSurfaceEffector.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "hero/Character.h"

ENGINE_REGISTER_COMPONENT(CharacterSurfaceEffector);

void CharacterSurfaceEffector::Awake() {
  if (auto* rb = GetComponent<engine::Rigidbody2D>()) body = rb;
}

void CharacterSurfaceEffector::OnCollisionStay2D(const engine::Collision2D& collision) {
  engine::Rigidbody2D* own = body.get();
  if (!own || own->bodyType() != engine::Rigidbody2D::BodyType::Dynamic) return;
  if (engine::Time::timeScale() == 0.0f) return;
  if (!collision.gameObject || !collision.gameObject->GetComponent<Character>()) return;
  // Dividing by the step turns a velocity into a force: 2 units/s at a 0.02 s step gives 100.
  if (collision.rigidbody) collision.rigidbody->AddForce(own->velocity() * (1.0f / engine::Time::fixedDeltaTime()));
}
