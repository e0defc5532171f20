/*
 * Forwards each call to whichever AudioSystem is current, looked up afresh every time, so nothing
 * here holds on to a runtime. With none installed, getters return default-built handles or 0 and
 * the parameter setter does nothing.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

EventInstance Audio::CreateInstance(std::string_view path) {
  auto* system = AudioSystem::Current();
  return system ? system->CreateInstance(path) : EventInstance();
}

// Position is set before Start so the sound begins in the right place. Release gives up this
// handle at once, so callers have nothing to keep or free.
void Audio::PlayOneShot(std::string_view path, Vector3 position) {
  EventInstance instance = CreateInstance(path);
  instance.SetPosition(position);
  instance.Start();
  instance.Release();
}

void Audio::PlayOneShotAttached(std::string_view path, GameObject& object) {
  EventInstance instance = CreateInstance(path);
  instance.AttachTo(object);
  instance.Start();
  instance.Release();
}

Bus Audio::GetBus(std::string_view path) {
  auto* system = AudioSystem::Current();
  return system ? system->GetBus(path) : Bus();
}

VCA Audio::GetVCA(std::string_view path) {
  auto* system = AudioSystem::Current();
  return system ? system->GetVCA(path) : VCA();
}

void Audio::SetParameterByName(std::string_view name, float value, bool ignoreSeekSpeed) {
  if (auto* system = AudioSystem::Current()) system->SetParameterByName(name, value, ignoreSeekSpeed);
}

float Audio::GetParameterByName(std::string_view name) {
  auto* system = AudioSystem::Current();
  return system ? system->GetParameterByName(name) : 0.0f;
}

}  // namespace engine
