/*
 * Forwards bus handle calls to the bus state while it exists, and afterwards does nothing or
 * answers with an empty path or false; pausing just sets a flag that the runtime reads.
 */
#include "engine/audio/Bus.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

bool Bus::IsValid() const { return !state_.expired(); }
std::string Bus::Path() const {
  auto s = state_.lock();
  return s ? s->path : std::string();
}
void Bus::StopAllEvents(StopMode mode) {
  if (auto s = state_.lock()) s->system->stopAllEvents(*s, mode);
}
void Bus::SetPaused(bool paused) {
  if (auto s = state_.lock()) s->paused = paused;
}
bool Bus::GetPaused() const {
  auto s = state_.lock();
  return s && s->paused;
}

}  // namespace engine
