/*
 * Reaches the tween through a weak pointer, so calls on one that is killed or freed fall through
 * harmlessly. Setters write fields straight onto the Tween and return the handle for chaining;
 * TweenSystem picks those fields up on its passes. Complete, Kill, Rewind and Restart act on the
 * playhead at once instead of waiting for a pass.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// The lock ends on return, so the raw pointer is good only while the system's list or a parent
// sequence owns the tween: use it at once, don't store it.
Tween* TweenHandle::get() const {
  auto t = tween_.lock();
  return t && !t->killed ? t.get() : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* t = get()) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* t = get()) t->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto* t = get()) {
    // SetLoops(0) plays once and SetLoops(-5) is stored as -1, endless.
    t->loops = count < 0 ? -1 : std::max(1, count);
    t->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(UpdateMode mode, bool ignoreTimeScale) {
  if (auto* t = get()) {
    t->updateMode = mode;
    // Unscaled mode forces the flag, because TweenSystem::advance chooses its dt by the flag
    // alone.
    t->ignoreTimeScale = ignoreTimeScale || mode == UpdateMode::Unscaled;
  }
  return *this;
}
// Replaying a tween after its end needs false here; otherwise the system kills it on completion
// and Restart or PlayBackwards finds nothing.
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
  if (auto* t = get()) t->autoKill = autoKill;
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (auto* t = get()) t->relative = relative;
  return *this;
}
TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
  if (auto* t = get()) t->speedBased = speedBased;
  return *this;
}
TweenHandle& TweenHandle::SetOwner(const Object& owner) {
  if (auto* t = get()) t->ownerToken = owner.token();
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto* t = get()) t->onComplete = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
  if (auto* t = get()) t->onKill = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (auto* t = get()) t->onUpdate = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
  if (auto* t = get()) t->onStepComplete = std::move(callback);
  return *this;
}

void TweenHandle::Pause() {
  if (auto* t = get()) t->playing = false;
}
void TweenHandle::Play() {
  if (auto* t = get()) t->playing = true;
}
void TweenHandle::PlayForward() {
  if (auto* t = get()) {
    t->backwards = false;
    t->playing = true;
  }
}
void TweenHandle::PlayBackwards() {
  if (auto* t = get()) {
    t->backwards = true;
    t->playing = true;
  }
}
void TweenHandle::Restart(bool includeDelay) {
  if (auto* t = get()) {
    t->Rewind();
    // The position includes the delay: with a delay of 0.5 the playhead starts at 0.5, where
    // Elapsed gives 0.
    if (!includeDelay) t->position = std::max(0.0f, t->delay);
    t->playing = true;
  }
}
void TweenHandle::Rewind() {
  if (auto* t = get()) t->Rewind();
}
void TweenHandle::Complete() {
  // A shared pointer keeps the tween alive while MoveTo runs callbacks.
  auto t = tween_.lock();
  if (!t || t->killed || t->endless()) return;
  t->MoveTo(t->totalLength(), true);
  t->playing = false;
  if (t->autoKill && !t->parent) t->Kill();
}
void TweenHandle::Kill(bool complete) {
  auto t = tween_.lock();
  if (!t || t->killed) return;
  if (complete && !t->endless()) t->MoveTo(t->totalLength(), true);
  t->Kill();
}

bool TweenHandle::IsActive() const { return get() != nullptr; }
bool TweenHandle::IsPlaying() const {
  auto* t = get();
  return t && t->playing;
}
bool TweenHandle::IsComplete() const {
  auto* t = get();
  return t && t->complete;
}
bool TweenHandle::IsBackwards() const {
  auto* t = get();
  return t && t->backwards;
}
// A killed tween is done but not complete, so a wait on an auto-killed tween still ends.
bool TweenHandle::IsDone() const {
  auto* t = get();
  return !t || t->complete;
}
float TweenHandle::Duration(bool includeLoops) const {
  auto* t = get();
  if (!t) return 0.0f;
  return includeLoops ? static_cast<float>(t->fullDuration()) : std::max(0.0f, t->duration);
}
float TweenHandle::Elapsed() const {
  auto* t = get();
  return t ? static_cast<float>(std::max(0.0, t->position - t->delay)) : 0.0f;
}

}  // namespace engine
