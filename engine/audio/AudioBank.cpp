/*
 * Builds an AudioBank from JSON text and the sound files it names. LoadFromContent reads the file
 * and hands it to Parse, which has a BankReader fill the bank one group at a time. Later groups
 * look up what earlier ones stored: VCAs and events check buses, and events also need sounds and
 * global parameters. A bad entry is logged with its place in the document and usually skipped,
 * while a bad number falls back to a default.
 */
#include "engine/audio/AudioBank.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/OggVorbisFile.h"
#include "engine/audio/ToneSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {

using nlohmann::json;

// Lives for one Parse call and writes straight into the caller's bank, which must outlive it.
// Sounds are referred to by their position in bank_.sounds, not by pointer, because that vector
// keeps growing while loop slices are added.
class BankReader {
 public:
  BankReader(AudioBank& bank, std::string directory, std::string origin)
      : bank_(bank), directory_(std::move(directory)), origin_(std::move(origin)) {}

  void Read(const json& root) {
    // Set before the shape check so that even a bank with a bad root has its master bus, the
    // fallback route for events.
    bank_.buses.assign(1, std::string(AudioBank::k_MasterBus));
    if (!root.is_object()) {
      error("", "the bank is not a JSON object");
      return;
    }
    // This order matters: a group moved ahead of one it refers to would find its names unknown and
    // drop or reroute valid entries.
    readParameters(root.value("parameters", json::object()), bank_.globalParameters, "parameters", true);
    readBuses(root.value("buses", json::array()));
    readVcas(root.value("vcas", json::object()));
    readSounds(root.value("sounds", json::object()));
    readEvents(root.value("events", json::object()), false);
    readEvents(root.value("snapshots", json::object()), true);
  }

 private:
  void error(const std::string& where, const std::string& what) {
    Log::Error("Audio bank " + origin_ + (where.empty() ? "" : " at " + where) + ": " + what);
  }

  // A missing key gives the fallback silently; a value of the wrong type gives it too, but with an
  // error, so the entry around it survives.
  float number(const json& node, const char* key, float fallback, const std::string& where) {
    if (!node.contains(key)) return fallback;
    const json& v = node.at(key);
    if (!v.is_number()) {
      error(where + "/" + key, std::string("expected a number, found ") + v.type_name());
      return fallback;
    }
    return v.get<float>();
  }

  void readParameters(const json& node, std::map<std::string, ParameterDescription, std::less<>>& out,
                      const std::string& where, bool global) {
    if (!node.is_object()) {
      error(where, "expected an object of parameters");
      return;
    }
    for (const auto& [name, p] : node.items()) {
      const std::string at = where + "/" + name;
      if (!p.is_object()) {
        error(at, "expected a parameter object");
        continue;
      }
      ParameterDescription d;
      d.minimum = number(p, "min", 0.0f, at);
      d.maximum = number(p, "max", 1.0f, at);
      if (d.maximum < d.minimum) {
        error(at, "max is below min");
        continue;
      }
      // A missing default becomes the minimum, and one out of range is pulled in: with min 0 and
      // max 10, a default of 15 becomes 10. The check above ensures the clamp gets ordered bounds.
      d.defaultValue = std::clamp(number(p, "default", d.minimum, at), d.minimum, d.maximum);
      // Only global parameters read a seekSpeed; one written on an event's own parameter is
      // ignored.
      if (global) d.seekSpeed = std::max(0.0f, number(p, "seekSpeed", 0.0f, at));
      out[name] = d;
    }
  }

  void readBuses(const json& node) {
    if (!node.is_array()) {
      error("buses", "expected an array of bus paths");
      return;
    }
    for (const auto& b : node) {
      if (!b.is_string() || b.get<std::string>().rfind("bus:/", 0) != 0) {
        error("buses", "a bus path must be text beginning with bus:/");
        continue;
      }
      // Repeats are dropped, including the master bus if the list names it again.
      if (!bank_.HasBus(b.get<std::string>())) bank_.buses.push_back(b.get<std::string>());
    }
  }

  void readVcas(const json& node) {
    if (!node.is_object()) {
      error("vcas", "expected an object of VCAs");
      return;
    }
    for (const auto& [path, list] : node.items()) {
      std::vector<std::string> buses;
      if (!list.is_array()) {
        error("vcas/" + path, "expected an array of bus paths");
        continue;
      }
      for (const auto& b : list) {
        if (b.is_string() && bank_.HasBus(b.get<std::string>())) {
          buses.push_back(b.get<std::string>());
        } else {
          // Only the unknown name is left out; the VCA keeps its other buses, and is stored even
          // if none remain.
          error("vcas/" + path, "names a bus the bank does not have: " + b.dump());
        }
      }
      bank_.vcas[path] = std::move(buses);
    }
  }

  void readSounds(const json& node) {
    if (!node.is_object()) {
      error("sounds", "expected an object of sounds");
      return;
    }
    for (const auto& [name, s] : node.items()) {
      const std::string at = "sounds/" + name;
      if (s.is_object() && s.contains("file") && s["file"].is_string()) {
        const std::string file = directory_ + "/" + s["file"].get<std::string>();
        std::string why;
        std::optional<SoundData> sound;
        if (OggVorbisFile::FileLooksLikeOgg(file)) {
          // Long music stays on disk until played; the device streams it.
          sound = OggVorbisFile::ReadFile(file, &why);
        } else {
          const auto read = Files::Read(file);
          if (read.status != Files::ReadResult::Status::Ok) {
            error(at, "cannot read " + file);
            continue;
          }
          sound = WavFile::Parse(read.text, &why);
        }
        if (!sound) {
          error(at, file + ": " + why);
          continue;
        }
        sound->name = name;
        add(name, std::move(*sound));
      } else if (s.is_object() && s.contains("tone") && s["tone"].is_object()) {
        const json& t = s["tone"];
        ToneSynth::Tone tone;
        // The string test comes first so get() is never called on another type. ParseWave writes
        // into tone.wave; with no "wave" key the tone's own default stays.
        if (t.contains("wave") && (!t["wave"].is_string() || !ToneSynth::ParseWave(t["wave"].get<std::string>(), tone.wave))) {
          error(at, "unknown wave " + t["wave"].dump());
          continue;
        }
        tone.fromFrequency = number(t, "from", tone.fromFrequency, at);
        // Falls back to the "from" just read, so a tone giving only "from": 440 runs from 440 to
        // 440 and holds its pitch.
        tone.toFrequency = number(t, "to", tone.fromFrequency, at);
        tone.duration = number(t, "duration", tone.duration, at);
        tone.volume = number(t, "volume", tone.volume, at);
        add(name, ToneSynth::Render(tone, name));
      } else {
        error(at, "a sound needs a \"file\" or a \"tone\"");
      }
    }
  }

  void add(const std::string& name, SoundData sound) {
    // The size before the push is the index the new sound is about to get, so this must come
    // before push_back.
    soundIndex_[name] = static_cast<int>(bank_.sounds.size());
    bank_.sounds.push_back(std::move(sound));
  }

  // Appends a cut of an existing sound and returns its index, or -1 when the cut holds no samples.
  // Slices are not entered in soundIndex_, so the bank's events cannot name them.
  int addSlice(int source, double from, double to, const std::string& suffix) {
    SoundData part = bank_.sounds[static_cast<std::size_t>(source)].Slice(from, to, suffix);
    if (part.samples.empty()) return -1;
    bank_.sounds.push_back(std::move(part));
    return static_cast<int>(bank_.sounds.size() - 1);
  }

  // A section entry: {"sound": name, "loop": false | true | {"start": s, "end": e}}.
  bool readSection(const json& node, const std::string& at, EventDescription::Section& out) {
    if (!node.is_object() || !node.contains("sound") || !node["sound"].is_string()) {
      error(at, "a section needs a \"sound\" name");
      return false;
    }
    // Only sounds that loaded are in the index, so an event naming one whose file failed is
    // refused here.
    const auto found = soundIndex_.find(node["sound"].get<std::string>());
    if (found == soundIndex_.end()) {
      error(at, "unknown sound " + node["sound"].get<std::string>());
      return false;
    }
    const int sound = found->second;
    const json loop = node.value("loop", json(false));
    // A plain flag uses the whole sound: true stores it as the loop, while false or no "loop" key
    // stores it as the intro, with no loop part.
    if (loop.is_boolean()) {
      (loop.get<bool>() ? out.loopSound : out.introSound) = sound;
      return true;
    }
    if (!loop.is_object()) {
      error(at + "/loop", "expected true, false or {start, end}");
      return false;
    }
    const double length = bank_.sounds[static_cast<std::size_t>(sound)].Length();
    const double start = std::clamp<double>(number(loop, "start", 0.0f, at + "/loop"), 0.0, length);
    double end = number(loop, "end", -1.0f, at + "/loop");
    // A missing end arrives as -1 and means the end of the sound, as does any value past its
    // length.
    if (end < 0.0 || end > length) end = length;
    if (end <= start) {
      error(at + "/loop", "the loop region is empty");
      return false;
    }
    // Slices are cut once at load, so the mixer only ever loops whole sounds.
    if (bank_.sounds[static_cast<std::size_t>(sound)].IsEncoded() && (start > 0.0 || end < length)) {
      error(at + "/loop", "a loop region needs a WAV sound; an Ogg sound loops whole");
      return false;
    }
    // For a 10 second sound with start 2 and end 8, the intro is 0 to 2 and the loop 2 to 8; the
    // last 2 seconds are not used. A region covering the whole sound reuses its index instead of
    // storing a copy.
    if (start > 0.0) out.introSound = addSlice(sound, 0.0, start, "#intro");
    out.loopSound = (start <= 0.0 && end >= length) ? sound : addSlice(sound, start, end, "#loop");
    // Fails when the loop region was too short to hold any samples.
    return out.loopSound >= 0;
  }

  // Handles both groups, since they share paths, volume, fades and distances. Only snapshots read
  // bus volumes; only events read a bus, parameters and sections.
  void readEvents(const json& node, bool snapshots) {
    const std::string group = snapshots ? "snapshots" : "events";
    if (!node.is_object()) {
      error(group, "expected an object of paths");
      return;
    }
    const std::string prefix = snapshots ? "snapshot:/" : "event:/";
    for (const auto& [path, e] : node.items()) {
      const std::string at = group + "/" + path;
      if (path.rfind(prefix, 0) != 0) {
        error(at, "the path must begin with " + prefix);
        continue;
      }
      if (!e.is_object()) {
        error(at, "expected an object");
        continue;
      }
      EventDescription d;
      d.path = path;
      d.isSnapshot = snapshots;
      d.volume = std::clamp(number(e, "volume", 1.0f, at), 0.0f, 4.0f);
      d.fadeIn = std::max(0.0f, number(e, "fadeIn", 0.0f, at));
      d.fadeOut = std::max(0.0f, number(e, "fadeOut", 0.0f, at));
      d.minDistance = std::max(0.0f, number(e, "minDistance", 0.0f, at));
      d.maxDistance = std::max(0.0f, number(e, "maxDistance", 0.0f, at));
      // A maxDistance of 0 skips this check. Otherwise equal distances fail as well: 5 and 5 are
      // both reset to 0.
      if (d.maxDistance > 0.0f && d.maxDistance <= d.minDistance) {
        error(at, "maxDistance must be above minDistance; the event is heard everywhere");
        d.minDistance = d.maxDistance = 0.0f;
      }
      if (snapshots) {
        // Kept in a named variable because items() only refers to its object; looping over a
        // temporary would leave it dangling.
        const json busVolumes = e.value("buses", json::object());
        for (const auto& [bus, v] : busVolumes.items()) {
          if (!bank_.HasBus(bus) || !v.is_number()) {
            error(at + "/buses/" + bus, "needs a known bus and a number");
            continue;
          }
          d.busVolumes[bus] = std::max(0.0f, v.get<float>());
        }
      } else {
        d.bus = e.value("bus", std::string(AudioBank::k_MasterBus));
        if (!bank_.HasBus(d.bus)) {
          error(at, "unknown bus " + d.bus + ", routed to the master bus");
          d.bus = AudioBank::k_MasterBus;
        }
        // Read before the sections, whose sectionParameter may be one of these.
        if (e.contains("parameters")) readParameters(e["parameters"], d.parameters, at + "/parameters", false);
        if (e.contains("sections")) {
          d.sectionParameter = e.value("sectionParameter", std::string());
          if (!bank_.globalParameters.contains(d.sectionParameter) && !d.parameters.contains(d.sectionParameter)) {
            error(at, "sections need a sectionParameter that is global or the event's own");
            continue;
          }
          const json& list = e["sections"];
          bool ok = list.is_array() && !list.empty();
          // Stops at the first bad section. The failed one is still pushed, but the whole event is
          // then dropped, so a partial list never reaches the bank.
          for (std::size_t i = 0; ok && i < list.size(); ++i) {
            EventDescription::Section s;
            ok = readSection(list[i], at + "/sections/" + std::to_string(i), s);
            d.sections.push_back(s);
          }
          if (!ok) {
            error(at, "the event is left out");
            continue;
          }
        } else {
          EventDescription::Section s;
          // Without a "sections" list the event object itself is read as its single section, so
          // its "sound" and "loop" sit directly on the event.
          if (!readSection(e, at, s)) {
            error(at, "the event is left out");
            continue;
          }
          d.sections.push_back(s);
        }
      }
      // Events and snapshots share this map; the prefix check above keeps their paths from
      // colliding.
      bank_.events[path] = std::move(d);
    }
  }

  AudioBank& bank_;
  std::string directory_;
  std::string origin_;
  std::map<std::string, int> soundIndex_;
};

}  // namespace

// Never returns an unusable bank for malformed JSON: the parse error is logged and the result
// holds just the master bus.
AudioBank AudioBank::Parse(std::string_view text, const std::string& directory, const std::string& origin) {
  AudioBank bank;
  BankReader reader(bank, directory, origin);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    Log::Error("Audio bank " + origin + " is not valid JSON: " + e.what());
    bank.buses.assign(1, std::string(k_MasterBus));
    return bank;
  }
  reader.Read(root);
  return bank;
}

AudioBank AudioBank::LoadFromContent() {
  const std::string directory = Paths::ContentFile("audio");
  const std::string file = directory + "/bank.json";
  const auto read = Files::Read(file);
  if (read.status != Files::ReadResult::Status::Ok) {
    Log::Error("Audio bank " + file + " cannot be read; every event will be silent");
    AudioBank empty;
    empty.buses.assign(1, std::string(k_MasterBus));
    return empty;
  }
  // The bank's own folder goes along so relative sound names resolve beside it, and the file path
  // serves as the origin shown in errors.
  return Parse(read.text, directory, file);
}

// The pointer refers into the events map, so it must not be kept after the bank or that entry is
// gone.
const EventDescription* AudioBank::FindEvent(std::string_view path) const {
  auto it = events.find(path);
  return it == events.end() ? nullptr : &it->second;
}

bool AudioBank::HasBus(std::string_view path) const {
  return std::find(buses.begin(), buses.end(), path) != buses.end();
}

}  // namespace engine
