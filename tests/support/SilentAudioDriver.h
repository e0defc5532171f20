#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// Chooses SDL's silent audio driver for one test and puts the old choice back.
class SilentAudioDriver {
 public:
  SilentAudioDriver() {
    if (const char* was = std::getenv("SDL_AUDIODRIVER")) previous_ = was;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~SilentAudioDriver() {
    if (previous_) setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  SilentAudioDriver(const SilentAudioDriver&) = delete;
  SilentAudioDriver& operator=(const SilentAudioDriver&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace testsupport
