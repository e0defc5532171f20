#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBusState.h"
#include "engine/audio/StopMode.h"

namespace engine {

// A handle to a bus: every event routed to it or to a bus below it.
class Bus {
 public:
  Bus() = default;

  bool IsValid() const;
  std::string Path() const;
  void StopAllEvents(StopMode mode);
  // Paused events hold their place, fades included, until every bus above them runs again.
  void SetPaused(bool paused);
  bool GetPaused() const;

 private:
  friend class AudioSystem;
  explicit Bus(const std::shared_ptr<AudioBusState>& state) : state_(state) {}
  std::weak_ptr<AudioBusState> state_;
};

}  // namespace engine
