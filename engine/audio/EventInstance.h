#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioInstanceState.h"
#include "engine/audio/PlaybackState.h"
#include "engine/audio/StopMode.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// A handle to one instance of an event or snapshot. Copies name the same instance. A handle
// whose instance is gone (released and stopped, or never made) is invalid and does nothing.
class EventInstance {
 public:
  EventInstance() = default;

  bool IsValid() const;
  std::string Path() const;

  // Starts from the beginning; a playing instance restarts.
  void Start();
  void Stop(StopMode mode);
  // The instance goes once it has stopped; a one-shot is created, started and released.
  void Release();
  PlaybackState GetPlaybackState() const;

  // Named parameters the bank declares for the event, clamped to their range. An unknown name
  // logs once and is ignored; reading it gives 0.
  void SetParameterByName(std::string_view name, float value);
  float GetParameterByName(std::string_view name) const;

  // Follows the object's position until the object goes, then stays where it was.
  void AttachTo(GameObject& object);
  void SetPosition(Vector3 position);
  Vector3 GetPosition() const;

  bool operator==(const EventInstance& other) const;

 private:
  friend class AudioSystem;
  explicit EventInstance(const std::shared_ptr<AudioInstanceState>& state) : state_(state) {}
  std::weak_ptr<AudioInstanceState> state_;
};

}  // namespace engine
