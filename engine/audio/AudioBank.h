#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/EventDescription.h"
#include "engine/audio/ParameterDescription.h"
#include "engine/audio/SoundData.h"

namespace engine {

// The audio project as content gives it (content/audio/bank.json): sounds (Ogg Vorbis or WAV
// files beside the bank, or tones made at load), events and snapshots by path, buses, VCAs and global
// parameters. Damaged entries are logged by name and left out; the rest of the bank loads.
class AudioBank {
 public:
  static constexpr std::string_view k_MasterBus = "bus:/";

  std::vector<SoundData> sounds;
  std::map<std::string, EventDescription, std::less<>> events;  // events and snapshots
  std::vector<std::string> buses;                               // always holds the master bus
  std::map<std::string, std::vector<std::string>, std::less<>> vcas;  // VCA path -> buses it scales
  std::map<std::string, ParameterDescription, std::less<>> globalParameters;

  // Sound files are read from directory (relative names in the bank).
  static AudioBank Parse(std::string_view text, const std::string& directory, const std::string& origin);
  // content/audio/bank.json; a missing or unreadable bank logs an error and gives an empty one.
  static AudioBank LoadFromContent();

  const EventDescription* FindEvent(std::string_view path) const;
  bool HasBus(std::string_view path) const;
};

}  // namespace engine
