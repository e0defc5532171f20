/*
 * Turns event and snapshot paths from the bank into voices on a backend and mixes them once per
 * frame. CreateInstance puts an instance in instances_, which owns it, while handles reach it
 * weakly; start, stop and setParameter change its state between frames. Advance then moves
 * everything on in a fixed order: global parameters, snapshots, events, the removal of released
 * instances, and last the backend, because events read the parameters and snapshot gains of the
 * same frame. A voice's volume is the product of the event's level, its fade, the gain of its bus
 * chain and its distance from the listener.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Cuts the last path segment: bus:/music/drums gives bus:/music, and bus:/music leaves bus:, which
// stands for the master bus. The five characters of the root give an empty string, which ends a
// climb.
std::string parentPath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos || path.size() <= 5) return {};
  std::string parent = path.substr(0, slash);
  return parent == "bus:" ? std::string(AudioBank::k_MasterBus) : parent;
}

float moveToward(float from, float to, float step) {
  if (from < to) return std::min(to, from + step);
  return std::max(to, from - step);
}

}  // namespace

AudioSystem::AudioSystem(AudioBank bank, std::unique_ptr<IAudioBackend> backend)
    : bank_(std::move(bank)), backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  nullBackend_ = dynamic_cast<NullAudioBackend*>(backend_.get());
  // The master bus must exist even when the bank omits it, as the parent search below ends there.
  if (!bank_.HasBus(AudioBank::k_MasterBus)) bank_.buses.insert(bank_.buses.begin(), std::string(AudioBank::k_MasterBus));
  for (const auto& path : bank_.buses) {
    auto bus = std::make_shared<AudioBusState>();
    bus->system = this;
    bus->path = path;
    buses_[path] = bus;
  }
  // Each bus hangs under the nearest bus above it by path; the master bus is the root.
  for (auto& [path, bus] : buses_) {
    if (path == AudioBank::k_MasterBus) continue;
    // All buses exist before this pass, so map order does not matter. With no bus:/music in the
    // bank, bus:/music/drums climbs past it to the master bus.
    for (std::string up = parentPath(path); !up.empty(); up = parentPath(up)) {
      if (auto it = buses_.find(up); it != buses_.end()) {
        bus->parent = it->second.get();
        break;
      }
      if (up == AudioBank::k_MasterBus) break;
    }
  }
  for (const auto& [path, names] : bank_.vcas) {
    auto vca = std::make_shared<AudioVcaState>();
    vca->path = path;
    for (const auto& name : names) {
      if (auto it = buses_.find(name); it != buses_.end()) vca->buses.push_back(it->second.get());
    }
    vcas_[path] = vca;
  }
  for (const auto& [name, d] : bank_.globalParameters) parameters_[name] = GlobalParameter{d, d.defaultValue, d.defaultValue};
  backend_->LoadSounds(bank_.sounds);
  gainCache_.reserve(buses_.size() + 1);  // every bus, and none
}

AudioSystem::~AudioSystem() {
  // Runs while backend_ still exists; the members are destroyed after this body.
  for (auto& s : instances_) silence(*s);
}

AudioSystem& AudioSystem::Install(Engine& engine, bool withDevice) {
  if (auto* existing = engine.GetSystem<AudioSystem>()) return *existing;
  std::unique_ptr<IAudioBackend> backend;
  if (withDevice) backend = MixerAudioBackend::Open();
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  return Install(engine, AudioBank::LoadFromContent(), std::move(backend));
}

AudioSystem& AudioSystem::Install(Engine& engine, AudioBank bank, std::unique_ptr<IAudioBackend> backend) {
  if (auto* existing = engine.GetSystem<AudioSystem>()) {
    Log::Warning("The audio runtime is already installed; the second one is not");
    return *existing;
  }
  return engine.AddSystem(std::make_unique<AudioSystem>(std::move(bank), std::move(backend)));
}

AudioSystem* AudioSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::warnOnce(const std::string& key, const std::string& message) {
  // insert reports true for a new key alone, so a lookup repeated each frame logs once; the key's
  // prefix keeps an event and a bus of one name apart.
  if (warned_.insert(key).second) Log::Warning(message);
}

// ---- lookups ----

EventInstance AudioSystem::CreateInstance(std::string_view path) {
  auto s = std::make_shared<AudioInstanceState>();
  s->system = this;
  s->path = std::string(path);
  s->description = bank_.FindEvent(path);
  if (!s->description) {
    warnOnce("event " + s->path, "Audio event not found: \"" + s->path + "\"; it plays silently");
  } else {
    for (const auto& [name, p] : s->description->parameters) s->parameters[name] = p.defaultValue;
    // at throws when the bank routes an event to a bus it does not list. A snapshot keeps a null
    // bus.
    if (!s->description->isSnapshot) s->bus = buses_.at(s->description->bus).get();
    // Decoding starts now, off the frame, so the first start does not wait for it.
    for (const auto& section : s->description->sections) {
      if (section.introSound >= 0) backend_->Prepare(section.introSound);
      if (section.loopSound >= 0) backend_->Prepare(section.loopSound);
    }
  }
  // The list must hold the instance before the handle is returned, since the handle has just a
  // weak pointer.
  instances_.push_back(s);
  return EventInstance(s);
}

Bus AudioSystem::GetBus(std::string_view path) {
  if (auto it = buses_.find(path); it != buses_.end()) return Bus(it->second);
  warnOnce("bus " + std::string(path), "Audio bus not found: \"" + std::string(path) + "\"");
  return Bus();
}

VCA AudioSystem::GetVCA(std::string_view path) {
  if (auto it = vcas_.find(path); it != vcas_.end()) return VCA(it->second);
  warnOnce("vca " + std::string(path), "Audio VCA not found: \"" + std::string(path) + "\"");
  return VCA();
}

void AudioSystem::SetParameterByName(std::string_view name, float value, bool ignoreSeekSpeed) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    warnOnce("global " + std::string(name), "Global audio parameter not found: \"" + std::string(name) + "\"");
    return;
  }
  GlobalParameter& p = it->second;
  // clamp would let a NaN through, and it would then reach the choice of section.
  if (!std::isfinite(value)) {
    Log::Error("Global audio parameter \"" + std::string(name) + "\" was given a value that is not a number");
    return;
  }
  p.value = std::clamp(value, p.description.minimum, p.description.maximum);
  // Otherwise finalValue stays behind and Advance brings it closer: at seek speed 2, going from 0
  // to 5, half a second gives 1.
  if (ignoreSeekSpeed || p.description.seekSpeed <= 0.0f) p.finalValue = p.value;
}

float AudioSystem::GetParameterByName(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.value;
}

float AudioSystem::GetParameterFinalValue(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.finalValue;
}

// ---- routing ----

bool AudioSystem::busPaused(const AudioBusState* bus) const {
  for (; bus; bus = bus->parent) {
    if (bus->paused) return true;
  }
  return false;
}

bool AudioSystem::under(const AudioBusState* bus, const AudioBusState& root) const {
  for (; bus; bus = bus->parent) {
    if (bus == &root) return true;
  }
  return false;
}

// Outside the event pass the gain is worked out afresh, because a VCA or snapshot may have
// changed. Inside it, the first event on a bus pays for the walk and the others reuse the result.
float AudioSystem::busGain(const AudioBusState* bus) const {
  if (!cachingGains_) return computeBusGain(bus);
  for (const CachedGain& c : gainCache_) {
    if (c.bus == bus) return c.gain;
  }
  const float gain = computeBusGain(bus);
  gainCache_.push_back({bus, gain});
  return gain;
}

// Climbs to the root, so a factor set on a parent reaches its children, and the factors of several
// VCAs and snapshots multiply.
float AudioSystem::computeBusGain(const AudioBusState* bus) const {
  float gain = 1.0f;
  for (; bus; bus = bus->parent) {
    for (const auto& [path, vca] : vcas_) {
      if (std::find(vca->buses.begin(), vca->buses.end(), bus) != vca->buses.end()) gain *= std::max(0.0f, vca->volume);
    }
    for (const auto& s : instances_) {
      if (!s->description || !s->description->isSnapshot || s->intensity <= 0.0f) continue;
      if (auto it = s->description->busVolumes.find(bus->path); it != s->description->busVolumes.end()) {
        // Blends from 1 to the snapshot's factor: 0.4 at intensity 0.5 gives 1 - 0.6 * 0.5 = 0.7.
        gain *= 1.0f + (it->second - 1.0f) * s->intensity;
      }
    }
  }
  return gain;
}

float AudioSystem::voiceVolume(const AudioInstanceState& s, float gain) const {
  return std::clamp(s.description->volume * gain * busGain(s.bus) * distanceGain(s), 0.0f, 1.0f);
}

float AudioSystem::distanceGain(const AudioInstanceState& s) const {
  const EventDescription& d = *s.description;
  if (d.maxDistance <= 0.0f || !listener_) return 1.0f;
  // Across the screen's plane only: the camera stands back from the level by its depth.
  const float dx = s.position.x - listener_->x;
  const float dy = s.position.y - listener_->y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // These two returns leave minDistance < distance < maxDistance, so the divisor below is above
  // zero. With 2 and 10, a distance of 4 gives 1 - 2 / 8 = 0.75.
  if (distance <= d.minDistance) return 1.0f;
  if (distance >= d.maxDistance) return 0.0f;
  return 1.0f - (distance - d.minDistance) / (d.maxDistance - d.minDistance);
}

// A parameter the event declares itself shadows a global one of the same name, so such an event
// keeps the section picked at its start.
bool AudioSystem::sectionsFollowGlobal(const EventDescription& d) {
  return d.sections.size() > 1 && !d.sectionParameter.empty() && !d.parameters.contains(d.sectionParameter);
}

// Of three sections, 1.7 picks 1, 5 picks 2 and -0.5 picks 0. start indexes the list with the
// result, so an event needs at least one section.
int AudioSystem::sectionFor(const AudioInstanceState& s) const {
  const EventDescription& d = *s.description;
  if (d.sections.size() <= 1 || d.sectionParameter.empty()) return 0;
  const auto count = static_cast<int>(d.sections.size());
  float value = 0.0f;
  if (auto own = s.parameters.find(d.sectionParameter); own != s.parameters.end()) {
    value = own->second;
  } else {
    value = GetParameterFinalValue(d.sectionParameter);
  }
  return std::clamp(static_cast<int>(std::floor(value)), 0, count - 1);
}

// ---- instances ----

void AudioSystem::silence(AudioInstanceState& s) {
  // Stops voices without touching state, section or fade, which the callers set themselves.
  if (s.voice != 0) backend_->Stop(s.voice);
  s.voice = 0;
  for (const auto& f : s.fading) backend_->Stop(f.voice);
  s.fading.clear();
}

void AudioSystem::playPart(AudioInstanceState& s, double startAt, IAudioBackend::VoiceId alignWith) {
  const auto& section = s.description->sections[static_cast<std::size_t>(s.section)];
  const int sound = s.inLoop ? section.loopSound : section.introSound;
  // What is sent is remembered, so syncVoices can tell what has changed since.
  s.sentVolume = voiceVolume(s, s.fadeGain);
  s.sentPaused = busPaused(s.bus);
  // An intro starts from its beginning whatever was asked; a loop can be entered midway or aligned
  // with another voice.
  if (s.inLoop && (startAt > 0.0 || alignWith != 0)) {
    s.voice = backend_->PlayFrom(sound, true, s.sentVolume, s.sentPaused, startAt, alignWith);
  } else {
    s.voice = backend_->Play(sound, s.inLoop, s.sentVolume, s.sentPaused);
  }
}

void AudioSystem::start(AudioInstanceState& s) {
  s.state = PlaybackState::Playing;
  if (!s.description) return;  // silent: it ends at the next frame
  if (s.description->isSnapshot) {
    // With a fade-in, intensity goes on from where it is, so restarting a snapshot during its
    // fade-out makes no jump.
    if (s.description->fadeIn <= 0.0f) s.intensity = 1.0f;
    return;
  }
  // A restart drops the earlier voice first, or it would play on with its id overwritten by
  // playPart.
  silence(s);
  s.section = sectionFor(s);
  s.inLoop = s.description->sections[static_cast<std::size_t>(s.section)].introSound < 0;
  s.partTime = 0.0;
  s.fadeGain = 1.0f;
  s.fadeRate = 0.0f;
  // Must come before playPart, whose first volume depends on the distance.
  if (s.attached) s.position = s.attached->transform().position();
  playPart(s);
}

void AudioSystem::stop(AudioInstanceState& s, StopMode mode) {
  if (s.state == PlaybackState::Stopped) return;
  const float fade = s.description ? s.description->fadeOut : 0.0f;
  // Checked before the Stopping test, so an immediate stop also cuts short a fade already running.
  if (mode == StopMode::Immediate || fade <= 0.0f) {
    silence(s);
    s.intensity = 0.0f;
    s.state = PlaybackState::Stopped;
    return;
  }
  if (s.state == PlaybackState::Stopping) return;
  s.state = PlaybackState::Stopping;
  // Per second: gain 1 over 2 seconds falls by 0.5. A snapshot's rate is for the full range, so
  // one at 0.4 is out after 0.8 seconds.
  s.fadeRate = (s.description->isSnapshot ? 1.0f : s.fadeGain) / fade;
}

void AudioSystem::setParameter(AudioInstanceState& s, std::string_view name, float value) {
  auto it = s.parameters.find(name);
  if (it == s.parameters.end()) {
    warnOnce("parameter " + s.path + " " + std::string(name),
             "Audio event \"" + s.path + "\" has no parameter \"" + std::string(name) + "\"");
    return;
  }
  if (!std::isfinite(value)) {
    Log::Error("Audio event \"" + s.path + "\" parameter \"" + std::string(name) + "\" was given a value that is not a number");
    return;
  }
  // Found for certain: CreateInstance filled the instance's names from this same map.
  const auto& d = s.description->parameters.find(name)->second;
  it->second = std::clamp(value, d.minimum, d.maximum);
}

void AudioSystem::stopAllEvents(const AudioBusState& bus, StopMode mode) {
  for (auto& s : instances_) {
    if (s->bus && under(s->bus, bus)) stop(*s, mode);
  }
}

void AudioSystem::syncVoices(AudioInstanceState& s) {
  const bool paused = busPaused(s.bus);
  if (s.voice != 0) {
    const float volume = voiceVolume(s, s.fadeGain);
    // Changes of 0.0001 or less are not sent; measured against the last sent volume, a slow drift
    // still adds up until it passes.
    if (std::abs(volume - s.sentVolume) > 1e-4f) backend_->SetVolume(s.voice, s.sentVolume = volume);
    if (paused != s.sentPaused) backend_->SetPaused(s.voice, paused);
  }
  for (const auto& f : s.fading) {
    backend_->SetVolume(f.voice, voiceVolume(s, f.gain * s.fadeGain));
    if (paused != s.sentPaused) backend_->SetPaused(f.voice, paused);
  }
  // Updated last, as the main voice and the fading ones all compare with the old value.
  s.sentPaused = paused;
}

void AudioSystem::advanceInstance(AudioInstanceState& s, float dt) {
  if (s.state == PlaybackState::Stopped) return;
  if (!s.description) {
    s.state = PlaybackState::Stopped;
    return;
  }
  const EventDescription& d = *s.description;
  if (d.isSnapshot) {
    if (s.state == PlaybackState::Playing) {
      s.intensity = d.fadeIn <= 0.0f ? 1.0f : std::min(1.0f, s.intensity + dt / d.fadeIn);
    } else {
      s.intensity = std::max(0.0f, s.intensity - dt * s.fadeRate);
      if (s.intensity <= 0.0f) s.state = PlaybackState::Stopped;
    }
    return;
  }
  if (s.attached) s.position = s.attached->transform().position();
  if (busPaused(s.bus)) {
    // Time and fades stand still, but the backend still has to hear of the pause.
    syncVoices(s);
    return;
  }
  // Section cross-fades.
  for (auto& f : s.fading) f.gain -= f.rate * dt;
  std::erase_if(s.fading, [this](const AudioInstanceState::FadingVoice& f) {
    if (f.gain > 0.0f) return false;
    backend_->Stop(f.voice);
    return true;
  });
  if (s.state == PlaybackState::Stopping) {
    s.fadeGain -= s.fadeRate * dt;
    if (s.fadeGain <= 0.0f) {
      s.fadeGain = 0.0f;
      silence(s);
      s.state = PlaybackState::Stopped;
      return;
    }
  }
  // The intro ends: on into the loop, or the event is over.
  s.partTime += dt;
  const auto& section = d.sections[static_cast<std::size_t>(s.section)];
  if (!s.inLoop) {
    const double length = bank_.sounds[static_cast<std::size_t>(section.introSound)].Length();
    if (s.partTime >= length) {
      backend_->Stop(s.voice);
      s.voice = 0;
      if (section.loopSound < 0) {
        silence(s);
        s.state = PlaybackState::Stopped;
        return;
      }
      s.inLoop = true;
      // The overshoot counts toward the loop: an intro of 4 seconds passed at 4.01 leaves 0.01.
      s.partTime -= length;
      playPart(s);
    }
  }
  // A new section from the global parameter: the old one fades out while the new one comes in
  // at the same point of the bar, so the piece goes on rather than starting over.
  if (s.state == PlaybackState::Playing && sectionsFollowGlobal(d)) {
    const int wanted = sectionFor(s);
    if (wanted != s.section) {
      double at = 0.0;
      IAudioBackend::VoiceId alignWith = 0;
      if (s.inLoop) {
        const double length = bank_.sounds[static_cast<std::size_t>(section.loopSound)].Length();
        const double heard = s.voice != 0 ? backend_->Position(s.voice) : -1.0;
        // The device's own position is preferred; without one, partTime is wrapped: 37.5 seconds
        // into a 16-second loop is 5.5.
        at = heard >= 0.0 ? heard : (length > 0.0 ? std::fmod(s.partTime, length) : 0.0);
        alignWith = heard >= 0.0 ? s.voice : 0;
      }
      // The old voice keeps playing, which lets the new one align with it, and loses 2 gain per
      // second, so it is gone after 0.5 seconds.
      if (s.voice != 0) s.fading.push_back({s.voice, 1.0f, 1.0f / k_SectionCrossfade});
      s.voice = 0;
      s.section = wanted;
      s.inLoop = d.sections[static_cast<std::size_t>(wanted)].introSound < 0;
      s.partTime = s.inLoop ? at : 0.0;
      playPart(s, s.inLoop ? at : 0.0, s.inLoop ? alignWith : 0);
    }
  }
  syncVoices(s);
}

void AudioSystem::UpdateCamera() {
  if (const Camera* camera = Camera::main()) SetListenerPosition(camera->transform().position());
  Advance(Time::unscaledDeltaTime());
}

void AudioSystem::Advance(float seconds) {
  // A negative or non-finite step counts as no time.
  const float dt = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  for (auto& [name, p] : parameters_) {
    const float speed = p.description.seekSpeed;
    p.finalValue = speed <= 0.0f ? p.value : moveToward(p.finalValue, p.value, speed * dt);
  }
  // Snapshots first, so the events below hear this frame's effect.
  for (auto& s : instances_) {
    if (s->description && s->description->isSnapshot) advanceInstance(*s, dt);
  }
  {
    // Last frame's gains are stale once VCAs or snapshots have moved.
    gainCache_.clear();
    cachingGains_ = true;
    struct Caching {
      bool& flag;
      // Clears the flag however the block is left, so a start between frames does not read old
      // gains.
      ~Caching() { flag = false; }
    } caching{cachingGains_};
    for (std::size_t i = 0; i < instances_.size(); ++i) {
      auto& s = *instances_[i];
      if (!s.description || !s.description->isSnapshot) advanceInstance(s, dt);
    }
  }
  std::erase_if(instances_, [this](const std::shared_ptr<AudioInstanceState>& s) {
    // A stopped instance that was not released stays, ready to be started again. Removing one
    // expires its handles.
    if (!s->released || s->state != PlaybackState::Stopped) return false;
    silence(*s);
    return true;
  });
  backend_->Update();
}

}  // namespace engine
