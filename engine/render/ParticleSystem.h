#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Particles emitted at a rate and in bursts from a point, circle or box, moved by their speed and
// gravity, sized and coloured over their life. Start rotation is in degrees. Each is drawn as
// the sprite, or as a round dot when there is none.
class ParticleSystem : public Renderer {
 public:
  enum class SimulationSpace { Local, World };
  enum class EmitShape { Point, Circle, Box };
  enum class StopAction { None, Disable, Destroy };

  struct Burst {
    float time = 0.0f;
    int count = 1;
    void Fields(FieldIO& io);
  };
  // Overrides for one Emit call. The position is in the simulation space.
  struct EmitParams {
    std::optional<Vector3> position;
    bool applyShapeToPosition = false;
    std::optional<Vector3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
    std::optional<float> rotation;
  };
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    Color color;
  };

  // Main.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{0.2f};
  FloatRange startRotation{0.0f};
  Color startColor = Color::white();
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool useUnscaledTime = false;
  StopAction stopAction = StopAction::None;
  // Emission.
  float rateOverTime = 10.0f;
  std::vector<Burst> bursts;
  // Shape: directions spread by spreadAngle about local up (Point, Box) or go outward (Circle).
  EmitShape emitShape = EmitShape::Point;
  float shapeRadius = 0.5f;
  Vector2 shapeSize{1.0f, 1.0f};
  float spreadAngle = 25.0f;
  // Over the lifetime.
  FloatRange sizeOverLifetime{1.0f};  // a multiplier from birth (min) to death (max)
  Gradient colorOverLifetime;         // multiplies the start colour
  Sprite sprite;

  void Fields(FieldIO& io) override;
  void OnEnable() override;

  void Play();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  void Emit(const EmitParams& params, int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  void Simulate(float dt, float unscaledDt) override;
  Rect worldBounds() const override;
  void Submit(RenderContext& context) override;

 private:
  void emitOne(const EmitParams* params);
  Vector3 toWorld(Vector3 p) const;
  float random01();

  std::vector<Particle> particles_;
  std::vector<bool> burstsFired_;
  std::mt19937 random_{0x9e3779b9u};
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
