#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Collider2D;
class Renderer;
}  // namespace engine

// A prop that burns away, from a glowing edge inwards, once the hero walks into it. Only the look
// goes: its colliders stay as they are.
class DissolveEffect : public engine::Component {
 public:
  static constexpr const char* k_ShaderName = "Shader Graphs/DisolveShader";
  static constexpr const char* dissolveProp = "_DissolveAmount";
  static constexpr const char* noiseProp = "_NoiseScale";
  static constexpr const char* edgeProp = "_EdgeColor";

  std::string activateSound;

  float dissolveSpeed = 2.0f;  // per second
  float dissolveAmount = 0.0f;
  float noiseScale = 0.7f;
  engine::Color dissolveEdgeColor{6.8f, 4.3f, 2.0f, 0.0f};
  bool isDissolving = false;
  // What is drawn of the prop: the renderers on its object and below.
  std::vector<engine::Ref<engine::Renderer>> materials;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void writeAmount();
};
