#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioVcaState.h"

namespace engine {

// A handle to a VCA: a linear volume factor over its buses, kept as given.
class VCA {
 public:
  VCA() = default;

  bool IsValid() const;
  std::string Path() const;
  void SetVolume(float volume);
  float GetVolume() const;  // 0 for an invalid handle

 private:
  friend class AudioSystem;
  explicit VCA(const std::shared_ptr<AudioVcaState>& state) : state_(state) {}
  std::weak_ptr<AudioVcaState> state_;
};

}  // namespace engine
