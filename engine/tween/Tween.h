#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/UpdateMode.h"

namespace engine {

// One running tween or sequence: a playhead over delay + duration x loops that writes values
// as it moves. Game code holds a TweenHandle; the tween system (or a parent sequence) owns this.
class Tween {
 public:
  // The ease a tween gets when none is set: OutQuad, quick to react and soft to land, which suits
  // most moves, fades and slides. Sequences default to Linear, so their children keep their own
  // curves; shakes and punches are Linear too, their motion being in their curve.
  static constexpr Ease k_DefaultEase = Ease::OutQuad;

  // What a shortcut tween writes on its target. Starting a tween on a property another running
  // tween of the same target writes kills the older one first.
  enum Property : std::uint32_t {
    k_None = 0,
    k_PositionX = 1u << 0, k_PositionY = 1u << 1, k_PositionZ = 1u << 2,
    k_LocalPositionX = 1u << 3, k_LocalPositionY = 1u << 4, k_LocalPositionZ = 1u << 5,
    k_Rotation = 1u << 6,
    k_ScaleX = 1u << 7, k_ScaleY = 1u << 8, k_ScaleZ = 1u << 9,
    k_ColorRgb = 1u << 10, k_Alpha = 1u << 11,
    k_Position = k_PositionX | k_PositionY | k_PositionZ,
    k_LocalPosition = k_LocalPositionX | k_LocalPositionY | k_LocalPositionZ,
    k_Scale = k_ScaleX | k_ScaleY | k_ScaleZ,
    k_Color = k_ColorRgb | k_Alpha,
  };

  struct Item {
    double at = 0.0;
    std::shared_ptr<Tween> tween;    // or
    std::function<void()> callback;  // a callback step
    bool fired = false;
  };

  // Configuration.
  Ease ease = k_DefaultEase;
  float delay = 0.0f;
  float duration = 0.0f;  // seconds, or units per second while speed-based and not yet started
  int loops = 1;          // -1: endless
  LoopType loopType = LoopType::Restart;
  UpdateMode updateMode = UpdateMode::Scaled;
  bool ignoreTimeScale = false;  // manual tweens: advance on the unscaled dt of ManualUpdate
  bool autoKill = true;
  bool speedBased = false;
  bool relative = false;

  // Identity and lifetime: the tween dies when its target or owner is destroyed.
  std::shared_ptr<ObjectToken> targetToken;
  std::shared_ptr<ObjectToken> ownerToken;
  const void* target = nullptr;
  std::uint32_t properties = k_None;

  // Behaviour, set by the shortcut that made the tween.
  std::function<void(Tween&)> capture;             // start (and relative end) values, on the first play
  std::function<void(float eased, int loop)> apply;  // loop counts only for incremental loops
  std::function<float()> measure;                  // the distance covered, for speed-based tweens

  std::function<void()> onComplete;
  std::function<void()> onKill;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;

  // Sequences.
  bool isSequence = false;
  std::vector<Item> items;
  double lastInsertAt = 0.0;
  Tween* parent = nullptr;

  // State.
  double position = 0.0;
  bool playing = true;
  bool backwards = false;
  bool captured = false;
  bool complete = false;
  bool killed = false;

  bool endless() const { return loops < 0; }
  double fullDuration() const;  // duration x loops (one cycle's length for an endless tween)
  double totalLength() const;   // with the delay; huge for an endless tween
  bool targetAlive() const;
  // Moves the playhead (clamped to the tween's length), writing values and, when asked,
  // firing the callbacks it passes.
  void MoveTo(double to, bool fireCallbacks);
  void Rewind();
  void Kill();
  // Dropped with its target or owner: no callbacks, since they may belong to the dead object.
  void KillSilently() { killed = true; playing = false; }

 private:
  void ensureCaptured();
  void renderLoop(int loop, double local, bool fire);
  void sequenceGoto(double bodyTime, bool fire);
  int loopOf(double bodyTime) const;
  double bodyTime_ = 0.0;
};

}  // namespace engine
