#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/ParameterDescription.h"

namespace engine {

// One event or snapshot of the bank.
struct EventDescription {
  // What plays: an intro once, then a loop that repeats until the event stops. Either may be
  // missing (-1); both are indices into the bank's sounds.
  struct Section {
    int introSound = -1;
    int loopSound = -1;
  };

  std::string path;
  bool isSnapshot = false;
  std::string bus = "bus:/";
  float volume = 1.0f;
  float fadeIn = 0.0f;   // snapshots only: seconds to full effect
  float fadeOut = 0.0f;  // seconds of fade when stopped allowing fade-out
  // A placed event is at full volume up to minDistance from the listener and fades to silence at
  // maxDistance; with maxDistance 0 it is heard the same everywhere.
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
  // Chosen by a parameter's value, floored and clamped; one section when no parameter. A global
  // parameter moves a playing event from section to section (music that grows); the event's own
  // parameter picks the section once, when the instance starts (a footstep's ground).
  std::string sectionParameter;
  std::vector<Section> sections;
  std::map<std::string, ParameterDescription, std::less<>> parameters;
  // Snapshots only: the volume factor each named bus gets at full effect.
  std::map<std::string, float, std::less<>> busVolumes;
};

}  // namespace engine
