#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/EventDescription.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/PlaybackState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioSystem;
struct AudioBusState;

// One event or snapshot instance inside the runtime; EventInstance handles point here.
struct AudioInstanceState {
  struct FadingVoice {
    IAudioBackend::VoiceId voice = 0;
    float gain = 1.0f;
    float rate = 0.0f;  // gain lost per second
  };

  AudioSystem* system = nullptr;
  std::string path;
  const EventDescription* description = nullptr;  // none: an unknown path, silent
  AudioBusState* bus = nullptr;                   // none for snapshots
  PlaybackState state = PlaybackState::Stopped;
  bool released = false;
  std::map<std::string, float, std::less<>> parameters;

  Ref<GameObject> attached;
  Vector3 position;

  // Playback of an event: the section, its intro or loop, and the seconds into that part.
  int section = -1;
  bool inLoop = false;
  double partTime = 0.0;
  IAudioBackend::VoiceId voice = 0;
  float fadeGain = 1.0f;  // falls to 0 while stopping
  float fadeRate = 0.0f;
  std::vector<FadingVoice> fading;  // sections being cross-faded out
  float sentVolume = -1.0f;
  bool sentPaused = false;

  // Snapshots: how far the effect is in, 0..1.
  float intensity = 0.0f;
};

}  // namespace engine
