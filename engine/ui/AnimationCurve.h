#pragma once

#include <vector>

namespace engine {

class FieldIO;

// A keyframed curve of one value over time, cubic Hermite between keys. A key made from a time
// and a value alone has flat tangents. Outside the keys' range the wrap modes decide.
class AnimationCurve {
 public:
  enum class WrapMode { Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

  struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    void Fields(FieldIO& io);
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

  void Fields(FieldIO& io);
  float Evaluate(float time) const;
};

}  // namespace engine
