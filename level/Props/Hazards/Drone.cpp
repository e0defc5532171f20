/*
 * Slides the drawing along its local y axis on a sine wave read from game time, each drone shifted
 * by its own random phase.
 */
#include "level/Props/Hazards/Drone.h"

#include <cmath>
#include <numbers>
#include <random>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(Drone);

void Drone::Fields(engine::FieldIO& io) { io.Field("graphicsContainer", graphicsContainer); }

void Drone::Awake() {
  static std::mt19937 random{std::random_device{}()};
  floatPhase = std::uniform_real_distribution<float>(0.0f, 1.0f)(random) * (std::numbers::pi_v<float> / 2.0f);
}

float Drone::BobHeight(float time) const {
  // One cycle lasts 2 / 1.2, about 1.67 s, and spans -0.5 to 0.5; the phase is added to the
  // seconds, not to the angle.
  return std::sin((time + floatPhase) * std::numbers::pi_v<float> * floatSpeed) * floatAmplitude;
}

void Drone::Update() {
  if (engine::GameObject* graphics = graphicsContainer.get())
    graphics->transform().SetLocalPosition({0.0f, BobHeight(engine::Time::time()), 0.0f});
}
