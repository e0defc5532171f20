#pragma once

#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "level/Props/Hooks/Anchor.h"

namespace engine {
class ParticleSystem;
class Renderer;
class Rigidbody2D;
}  // namespace engine
class EventTimer;
class HurtToTouch;

// An anchor that is live in time with the timer on its object: each time the timer turns on it
// warms up (a glow fades in) and then hurts whoever touches it until the timer turns off. A
// warm-up that has begun always ends live, even when the timer turns off meanwhile.
class AnchorElectric : public Anchor {
 public:
  float warmupTime = 1.0f;
  engine::Ref<engine::ParticleSystem> electricParticles;
  engine::Ref<engine::Renderer> anchorRenderer;  // the resting look
  engine::Ref<engine::Renderer> warmupSprite;    // the glow that fades in
  engine::Ref<engine::Renderer> electricSprite;  // the live look, shown instead of the resting one
  std::string electricLoopSound;
  engine::Ref<EventTimer> eventTimer;
  engine::Ref<HurtToTouch> killOnTouch;
  engine::Sequence electricSeq;
  engine::Ref<engine::Rigidbody2D> rigid;
  bool originalSprite = true;  // whether the resting look was shown when created
  engine::EventInstance loopSoundInstance;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  // Whether it hurts now.
  bool isLive() const;

 private:
  void onTimer(bool on);
  void electrify();
  void turnOff();

  engine::Event<bool>::Id timerListener_ = 0;
};
