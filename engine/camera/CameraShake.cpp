/*
 * Sums the offsets of the running shakes, each a point that chases random goals while its strength
 * fades linearly to zero. Shake queues a copy of a preset, Step advances the queue and drops
 * finished entries, and disabling or resetting empties it. Overlapping shakes add up, so the total
 * can exceed one preset's strength.
 */
#include "engine/camera/CameraShake.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraShake);

std::vector<ShakePreset> CameraShake::DefaultPresets() {
  ShakePreset small;
  small.name = "SmallShake";
  small.strength = {0.3f, 0.3f};
  small.duration = 0.3f;
  small.vibrato = 20.0f;
  ShakePreset quake;
  quake.name = "Quake";
  quake.strength = {1.0f, 1.0f};
  quake.duration = 1.5f;
  quake.vibrato = 12.0f;
  return {small, quake};
}

void CameraShake::Fields(FieldIO& io) { io.Field("shakePresets", shakePresets); }

void CameraShake::OnDisable() { StopShaking(); }

void CameraShake::OnReset() { StopShaking(); }

bool CameraShake::Shake(std::string_view presetName) {
  for (const auto& p : shakePresets) {
    if (p.name == presetName) return Shake(p);
  }
  Log::Warning("CameraShake has no preset named \"" + std::string(presetName) + "\"", this);
  return false;
}

bool CameraShake::Shake(const ShakePreset& preset) {
  // Step divides by the duration, so only positive ones are queued.
  if (!isActiveAndEnabled() || preset.duration <= 0.0f) return false;
  Running r;
  r.preset = preset;
  r.goal = randomDirection();
  running_.push_back(r);
  return true;
}

void CameraShake::StopShaking() { running_.clear(); }

Vector2 CameraShake::randomDirection() {
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  const float x = d(random_);
  const float y = d(random_);
  return {x, y};
}

Vector2 CameraShake::Step(float deltaTime) {
  Vector2 total{};
  for (auto& r : running_) {
    r.elapsed += deltaTime;
    r.sinceChange += deltaTime;
    // A vibrato of 20 picks a new goal every 0.05 seconds; without vibrato the first goal is held
    // for the whole duration.
    const float interval = r.preset.vibrato > 0.0f ? 1.0f / r.preset.vibrato : r.preset.duration;
    if (r.sinceChange >= interval) {
      r.sinceChange = 0.0f;
      r.goal = randomDirection();
    }
    // Each step closes at least 5% of the gap, so a smoothness of 1 still moves.
    const float ease = std::clamp(1.0f - r.preset.smoothness, 0.05f, 1.0f);
    r.current += (r.goal - r.current) * ease;
    const float fade = std::max(0.0f, 1.0f - r.elapsed / r.preset.duration);
    total += Vector2{r.current.x * r.preset.strength.x, r.current.y * r.preset.strength.y} * fade;
  }
  // The fade has reached 0 by now, so dropping the entry causes no jump.
  std::erase_if(running_, [](const Running& r) { return r.elapsed >= r.preset.duration; });
  return total;
}

}  // namespace engine
