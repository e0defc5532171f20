/*
 * Owns the top-level tweens in one list and moves their playheads. UpdateTweens and ManualUpdate
 * share advance, each taking only the tweens of its own mode. Killing just marks a tween; its
 * entry stays until the sweep that ends a pass, so loops over the list must skip killed tweens and
 * those a sequence has adopted.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

TweenSystem& TweenSystem::Install(Engine& engine) {
  if (auto* existing = engine.GetSystem<TweenSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<TweenSystem>());
}

TweenSystem& TweenSystem::Current() { return Install(Engine::Current()); }

void TweenSystem::UpdateTweens() { advance(false, Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenSystem::ManualUpdate(float scaledDt, float unscaledDt) { advance(true, scaledDt, unscaledDt); }

void TweenSystem::advance(bool manual, float scaledDt, float unscaledDt) {
  // Tweens made by callbacks during this pass wait for the next one.
  const std::size_t count = tweens_.size();
  // Indexing, with a shared copy of the entry, survives callbacks that append to the list and make
  // it reallocate.
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    if (t->killed || t->parent) continue;
    if ((t->updateMode == UpdateMode::Manual) != manual) continue;
    // Tested before the playing flag, so a paused tween is dropped with its target too.
    if (!t->targetAlive()) {
      t->KillSilently();
      continue;
    }
    if (!t->playing) continue;
    const double dt = t->ignoreTimeScale ? unscaledDt : scaledDt;
    if (!t->backwards) {
      t->MoveTo(t->position + dt, true);
      if (t->complete && !t->killed) {
        t->playing = false;
        if (t->autoKill) t->Kill();
      }
    } else {
      t->MoveTo(t->position - dt, true);
      // Running back to the start only stops the tween, whatever autoKill says, so it can be
      // played forward again.
      if (t->position <= 0.0) t->playing = false;
    }
  }
  sweep();
}

void TweenSystem::sweep() {
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed || t->parent; });
}

TweenHandle TweenSystem::Add(std::shared_ptr<Tween> tween) {
  // Tweens without a target or property bits never displace others.
  if (tween->target && tween->properties != Tween::k_None) {
    for (auto& other : tweens_) {
      if (!other->killed && !other->parent && other->target == tween->target && (other->properties & tween->properties))
        other->Kill();
    }
  }
  tweens_.push_back(tween);
  return TweenHandle(std::move(tween));
}

int TweenSystem::KillTarget(const void* target, bool complete) {
  int killed = 0;
  // A kill's callbacks may start other tweens: walk a copy.
  auto snapshot = tweens_;
  for (auto& t : snapshot) {
    // Skips tweens that an earlier kill's callback already ended, keeping them out of the count.
    if (t->killed || t->parent || t->target != target) continue;
    TweenHandle(t).Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  auto snapshot = tweens_;
  for (auto& t : snapshot) {
    if (t->killed || t->parent) continue;
    TweenHandle(t).Kill(complete);
    ++killed;
  }
  return killed;
}

// Paused tweens don't count here, though ActiveCount includes them.
bool TweenSystem::IsTweening(const void* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const std::shared_ptr<Tween>& t) {
    return !t->killed && !t->parent && t->target == target && t->playing;
  });
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const std::shared_ptr<Tween>& t) { return !t->killed && !t->parent; }));
}

}  // namespace engine
