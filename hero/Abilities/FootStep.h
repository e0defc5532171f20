#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "hero/Materials/AMaterial.h"

namespace engine {
class AnimationState;
class ParticleSystem;
struct SkeletonEvent;
struct TrackEntry;
}  // namespace engine

class Character;

// On every footstep of the character's animation, while it stands on something: a step sound
// and a puff of dust that match the material last stood on.
class FootStep : public engine::Component {
 public:
  static constexpr const char* FOOTSTEP_EVENT = "footstep";
  static constexpr const char* k_FootstepParameter = "footstepType";

  int particleMultiplier = 1;
  std::string footstepSoundEvent;
  engine::Template dirtParticles;
  engine::Template grassParticles;
  engine::Template leavesParticles;
  engine::Template stoneParticles;
  engine::Template metalParticles;
  engine::Template waterParticles;
  std::vector<std::pair<AMaterial::Kind, engine::Ref<engine::ParticleSystem>>> materialMap;
  engine::Ref<Character> character;
  std::size_t currentGround = 0;  // entry of materialMap

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  AMaterial::Kind currentKind() const;
  void EmitParticles(int count);
  void OnAnimationEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& event);

 private:
  engine::AnimationState* subscribedState() const;
};
