/*
 * Passes handle calls through a weak pointer to the instance's state, and on to the runtime where
 * a call affects playback. Methods that need the state lock it for their own duration and answer
 * with a neutral value once the instance has gone.
 */
#include "engine/audio/EventInstance.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

bool EventInstance::IsValid() const { return !state_.expired(); }
std::string EventInstance::Path() const {
  auto s = state_.lock();
  return s ? s->path : std::string();
}
void EventInstance::Start() {
  if (auto s = state_.lock()) s->system->start(*s);
}
void EventInstance::Stop(StopMode mode) {
  if (auto s = state_.lock()) s->system->stop(*s, mode);
}
// Just marks the instance: Advance removes it once it is stopped, so a one-shot can be released
// straight after Start.
void EventInstance::Release() {
  if (auto s = state_.lock()) s->released = true;
}
PlaybackState EventInstance::GetPlaybackState() const {
  auto s = state_.lock();
  return s ? s->state : PlaybackState::Stopped;
}
void EventInstance::SetParameterByName(std::string_view name, float value) {
  if (auto s = state_.lock()) s->system->setParameter(*s, name, value);
}
float EventInstance::GetParameterByName(std::string_view name) const {
  auto s = state_.lock();
  if (!s) return 0.0f;
  auto it = s->parameters.find(name);
  return it == s->parameters.end() ? 0.0f : it->second;
}
void EventInstance::AttachTo(GameObject& object) {
  if (auto s = state_.lock()) {
    s->attached = Ref<GameObject>(&object);
    s->position = object.transform().position();
  }
}
void EventInstance::SetPosition(Vector3 position) {
  if (auto s = state_.lock()) {
    s->attached.reset();
    s->position = position;
  }
}
Vector3 EventInstance::GetPosition() const {
  auto s = state_.lock();
  if (!s) return {};
  // Read live, as the stored position can be a frame old.
  return s->attached ? s->attached->transform().position() : s->position;
}
// Compares ownership, so copies stay equal after the instance has gone, and two empty handles are
// equal too.
bool EventInstance::operator==(const EventInstance& other) const {
  return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
}

}  // namespace engine
