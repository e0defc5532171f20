#pragma once

#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Component.h"

namespace engine {

// An event authored on an object: played from scene data or code, following the object, and
// stopped (with its fade-out) when the object goes.
class AudioEventEmitter : public Component {
 public:
  std::string eventPath;
  bool playOnStart = false;

  void Fields(FieldIO& io) override;
  void Start() override;
  void OnDestroy() override;

  // Starts the event from the beginning (the same instance again once it exists).
  void Play();
  void Stop();
  bool IsPlaying() const;
  EventInstance Instance() const { return instance_; }

 private:
  EventInstance instance_;
};

}  // namespace engine
