/*
 * Locks the weakly held state on each access, so a handle that outlives it reads empty or zero and
 * ignores writes.
 */
#include "engine/audio/VCA.h"

namespace engine {

bool VCA::IsValid() const { return !state_.expired(); }
std::string VCA::Path() const {
  auto s = state_.lock();
  return s ? s->path : std::string();
}
void VCA::SetVolume(float volume) {
  if (auto s = state_.lock()) s->volume = volume;
}
float VCA::GetVolume() const {
  auto s = state_.lock();
  return s ? s->volume : 0.0f;
}

}  // namespace engine
