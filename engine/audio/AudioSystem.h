#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioBusState.h"
#include "engine/audio/AudioInstanceState.h"
#include "engine/audio/AudioVcaState.h"
#include "engine/audio/Bus.h"
#include "engine/audio/EventInstance.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/VCA.h"
#include "engine/core/EngineSystem.h"

#include "engine/math/Vector3.h"

namespace engine {

class Engine;
class NullAudioBackend;

// The audio event runtime: events and snapshots by path from the bank, instances with
// parameters, buses with pause and stop, VCAs, and global parameters that the mix follows at
// their seek speed. It keeps all timing itself and tells a backend which voices play; it moves
// on real (unscaled) time once per frame, so a paused game still fades its sounds.
class AudioSystem final : public EngineSystem {
 public:
  static constexpr float k_SectionCrossfade = 0.5f;  // seconds between two sections of a music event

  AudioSystem(AudioBank bank, std::unique_ptr<IAudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Joins the engine's frame with the content bank. With a device it opens SDL2_mixer (and
  // falls back to the null backend when that fails); without, it never touches an audio device.
  static AudioSystem& Install(Engine& engine, bool withDevice);
  static AudioSystem& Install(Engine& engine, AudioBank bank, std::unique_ptr<IAudioBackend> backend);
  // The running engine's runtime, or none.
  static AudioSystem* Current();

  int order() const override { return 900; }
  // After the frame's game code and before drawing: the mix catches up with what it asked.
  void UpdateCamera() override;
  // Moves the mix on by real seconds (the frame does this itself).
  void Advance(float seconds);
  // Where placed events are heard from; the frame puts it at the main camera.
  void SetListenerPosition(Vector3 position) { listener_ = position; }

  EventInstance CreateInstance(std::string_view path);
  Bus GetBus(std::string_view path);
  VCA GetVCA(std::string_view path);
  // Sets where the parameter goes; the value the mix uses follows at the seek speed.
  void SetParameterByName(std::string_view name, float value, bool ignoreSeekSpeed = false);
  // The value as last set (what game code compares against).
  float GetParameterByName(std::string_view name) const;
  // The value the mix uses now, on its way to the set value.
  float GetParameterFinalValue(std::string_view name) const;

  const AudioBank& bank() const { return bank_; }
  IAudioBackend& backend() { return *backend_; }
  // The recording backend when headless, else none.
  NullAudioBackend* nullBackend() const { return nullBackend_; }
  std::size_t InstanceCount() const { return instances_.size(); }

 private:
  friend class EventInstance;
  friend class Bus;
  friend class VCA;

  struct GlobalParameter {
    ParameterDescription description;
    float value = 0.0f;
    float finalValue = 0.0f;
  };

  void start(AudioInstanceState& s);
  void stop(AudioInstanceState& s, StopMode mode);
  void setParameter(AudioInstanceState& s, std::string_view name, float value);
  void stopAllEvents(const AudioBusState& bus, StopMode mode);

  void advanceInstance(AudioInstanceState& s, float dt);
  // startAt and alignWith carry a looped part on from where another one was (IAudioBackend::PlayFrom).
  void playPart(AudioInstanceState& s, double startAt = 0.0, IAudioBackend::VoiceId alignWith = 0);
  void silence(AudioInstanceState& s);
  int sectionFor(const AudioInstanceState& s) const;
  static bool sectionsFollowGlobal(const EventDescription& d);
  bool busPaused(const AudioBusState* bus) const;
  bool under(const AudioBusState* bus, const AudioBusState& root) const;
  float busGain(const AudioBusState* bus) const;
  float computeBusGain(const AudioBusState* bus) const;
  float voiceVolume(const AudioInstanceState& s, float gain) const;
  float distanceGain(const AudioInstanceState& s) const;
  void syncVoices(AudioInstanceState& s);
  void warnOnce(const std::string& key, const std::string& message);

  AudioBank bank_;
  std::unique_ptr<IAudioBackend> backend_;
  NullAudioBackend* nullBackend_ = nullptr;
  std::map<std::string, std::shared_ptr<AudioBusState>, std::less<>> buses_;
  std::map<std::string, std::shared_ptr<AudioVcaState>, std::less<>> vcas_;
  std::map<std::string, GlobalParameter, std::less<>> parameters_;
  std::vector<std::shared_ptr<AudioInstanceState>> instances_;
  std::set<std::string> warned_;
  std::optional<Vector3> listener_;
  // While Advance moves the events on, no VCA or snapshot changes, so each bus's gain is worked
  // out once for the pass and kept here (a few buses: looked up by a walk).
  struct CachedGain {
    const AudioBusState* bus;
    float gain;
  };
  mutable std::vector<CachedGain> gainCache_;
  bool cachingGains_ = false;
};

}  // namespace engine
