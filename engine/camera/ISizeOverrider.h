#pragma once

namespace engine {

// Something that may change the rig's orthographic size each update. Overriders run in
// ascending SOOrder, each given the size the previous one returned.
class ISizeOverrider {
 public:
  virtual ~ISizeOverrider() = default;
  virtual float OverrideSize(float deltaTime, float originalSize) = 0;
  virtual int SOOrder() const = 0;
};

}  // namespace engine
