// The shipped sound, checked against what asks for it: every event path the game's code, the
// templates and the scenes name is in the bank; every sound file of the bank is there, is Ogg
// Vorbis at 44.1 kHz and decodes through SDL2_mixer (on SDL's silent driver) to the length the
// bank gives it; a looping sound's end runs on into its start without a click; the music
// events step through their sections at the "MusicLoop" values; and the paused snapshot ducks
// the music audibly.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioCall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/files/Paths.h"
#include "tests/support/SilentAudioDriver.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioCall;

// Goes two folders up from the fixtures. A trailing slash in the macro would use up one of the two
// steps, so it must not have one.
fs::path SourceRoot() { return fs::path(VELMORA_FIXTURES_DIR).parent_path().parent_path(); }

// A file that cannot be opened gives an empty string. What follows depends on the caller: a JSON
// parse told not to throw gives a discarded value, the others throw and fail the test.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a path was named, for the failure message.
struct Reference {
  std::string path;
  std::string where;
};

// Walks arrays and object values to any depth, whatever the key. The prefix alone is 7 characters
// long, so a bare "event:/" is not taken for a path. A discarded document is neither a string nor
// structured and adds nothing.
void CollectFromJson(const nlohmann::json& node, const std::string& where, std::vector<Reference>& out) {
  if (node.is_string()) {
    const auto& s = node.get_ref<const std::string&>();
    if (s.rfind("event:/", 0) == 0 && s.size() > 7) out.push_back({s, where});
  } else if (node.is_structured()) {
    for (const auto& child : node) CollectFromJson(child, where, out);
  }
}

std::vector<Reference> ReferencedEventPaths() {
  std::vector<Reference> out;
  // Matches a whole string literal that begins with the event prefix; the group leaves out the
  // quotes. The text is searched as it is, so a literal inside a comment counts too.
  const std::regex literal(R"re("(event:/[^"]+)")re");
  for (const char* dir : {"app", "engine", "flow", "foundation", "hero", "level", "services", "ui"}) {
    if (!fs::exists(SourceRoot() / dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(SourceRoot() / dir)) {
      const auto ext = f.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string text = ReadText(f.path());
      for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
        out.push_back({(*m)[1].str(), fs::relative(f.path(), SourceRoot()).string()});
      }
    }
  }
  const fs::path content = engine::Paths::ContentPath();
  for (const auto& f : fs::recursive_directory_iterator(content)) {
    // The bank itself lies in the audio folder; reading it here would check its paths against
    // themselves.
    if (f.path().extension() != ".json" || f.path().parent_path().filename() == "audio") continue;
    const auto json = nlohmann::json::parse(ReadText(f.path()), nullptr, false);
    CollectFromJson(json, fs::relative(f.path(), content).string(), out);
  }
  return out;
}

TEST(AudioContent, EveryEventPathTheCodeAndTheContentNameIsInTheBank) {
  engine::LogCapture log;
  const auto bank = engine::AudioBank::LoadFromContent();
  // A bank that loads with errors could lack events for that reason alone, so this is checked
  // before any path is.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  const auto refs = ReferencedEventPaths();
  // Without this, a scan that found nothing, for instance through a wrong source root, would pass.
  ASSERT_FALSE(refs.empty());
  for (const auto& r : refs) {
    // A literal that code numbers at run time ("...RobotUnlock/Bot" + i) names every numbered event.
    const bool numbered = !bank.FindEvent(r.path) && bank.FindEvent(r.path + "0");
    // For "event:/Music/Stings/RobotUnlock/Bot" the bank has no such event but does have the one
    // ending in "Bot0", so the literal is accepted. Only number 0 is looked up here; the next test
    // goes through Bot0 to Bot7.
    if (numbered) continue;
    EXPECT_NE(bank.FindEvent(r.path), nullptr) << r.path << " (named in " << r.where << ") is not in the bank";
  }
}

TEST(AudioContent, TheSoundsTheGameNamesForEachPlaceAndEventAreThere) {
  const auto bank = engine::AudioBank::LoadFromContent();
  // Written out by hand so that an event dropped from the bank is noticed even when no literal in
  // the code or the content names it.
  std::vector<std::string> wanted = {
      "event:/Character/Grapple/Fire", "event:/Character/Grapple/Flight", "event:/Character/Grapple/Attach",
      "event:/Character/Grapple/Bounce", "event:/Character/Grapple/Detach", "event:/Character/Footstep",
      "event:/Character/Land", "event:/Character/Hurt", "event:/Character/Death", "event:/Bots/Freed",
      "event:/Bots/Following", "event:/Bots/Banked", "event:/Props/Checkpoint", "event:/Props/Exit",
      "event:/Props/Switch", "event:/Props/Door", "event:/Props/Elevator", "event:/Boss/Quake",
      "event:/Hazards/Spikes", "event:/Hazards/Magma", "event:/Hazards/Acid", "event:/Hazards/ElectricLoop",
      "event:/UI/Button onSelect", "event:/UI/Button onActivatePositive", "event:/Level Select/Level onUnlock",
      "event:/Props/HiddenObjectReveal", "event:/Music/Title", "event:/Music/Hub", "event:/Music/Boss",
      "event:/Music/Credits"};
  for (const char* material : {"Dirt", "Grass", "Leaves", "Stone", "Metal", "Water"}) {
    wanted.push_back(std::string("event:/Character/Footstep/") + material);
  }
  for (int w = 1; w <= 5; ++w) wanted.push_back("event:/Music/World" + std::to_string(w));
  for (const char* place : {"Factory", "Foundry", "Refinery", "Harbour", "Citadel"}) {
    wanted.push_back(std::string("event:/Ambience/") + place);
  }
  for (int i = 0; i < 8; ++i) wanted.push_back("event:/Music/Stings/RobotUnlock/Bot" + std::to_string(i));
  for (const auto& path : wanted) EXPECT_NE(bank.FindEvent(path), nullptr) << path;
}

// Every "...Sound" field of the templates and scenes, with the file it is in.
struct SoundField {
  std::string field;
  std::string path;
  std::string where;
};

// Takes non-empty strings whose key ends in "Sound" and has something before it: "runSound"
// counts, a key that is just "Sound" does not. Every value is also searched in turn, so fields of
// nested objects are found.
void CollectSoundFields(const nlohmann::json& node, const std::string& where, std::vector<SoundField>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      const bool named = key.size() > 5 && key.compare(key.size() - 5, 5, "Sound") == 0;
      if (named && value.is_string() && !value.get<std::string>().empty()) out.push_back({key, value.get<std::string>(), where});
      CollectSoundFields(value, where, out);
    }
  } else if (node.is_array()) {
    for (const auto& child : node) CollectSoundFields(child, where, out);
  }
}

// Fields whose event the code keeps as an instance and stops itself; every other sound field is
// played once and let go, so a looping event there would never end.
const std::set<std::string>& HeldSoundFields() {
  // A name listed here is exempt from the loop check below, so it belongs here only if the code
  // keeps the instance and stops it.
  static const std::set<std::string> held = {"runSound", "slipLoopSound", "electricLoopSound", "loopSound",
                                             "laserImpactSound", "proximitySound", "moveSound", "activeSound",
                                             "fanSound", "warmupSound"};
  return held;
}

TEST(AudioContent, ASoundPlayedOnceAndLetGoIsNeverALoop) {
  const auto bank = engine::AudioBank::LoadFromContent();
  std::vector<SoundField> fields;
  const fs::path content = engine::Paths::ContentPath();
  for (const char* dir : {"templates", "scenes"}) {
    for (const auto& f : fs::recursive_directory_iterator(content / dir)) {
      if (f.path().extension() != ".json") continue;
      CollectSoundFields(nlohmann::json::parse(ReadText(f.path()), nullptr, false), fs::relative(f.path(), content).string(), fields);
    }
  }
  ASSERT_FALSE(fields.empty());
  for (const auto& f : fields) {
    if (HeldSoundFields().contains(f.field)) continue;
    const auto* d = bank.FindEvent(f.path);
    if (!d) continue;  // a missing path is the first test's to report
    // loopSound is an index into the bank's sounds, and a negative one means that the section has
    // no loop. One looping section is enough to fail, whichever place it has in the event.
    for (const auto& section : d->sections) {
      EXPECT_LT(section.loopSound, 0) << f.field << " in " << f.where << " plays " << f.path
                                      << " once and lets it go, but that event loops for ever";
    }
  }
}

// Components of a scene object, with those of the template it is made from.
std::vector<nlohmann::json> ComponentsOf(const nlohmann::json& object) {
  // The template's components come first, then the object's own. The two lists are joined, not
  // merged: a type present in both appears twice.
  std::vector<nlohmann::json> out;
  if (object.contains("template")) {
    // A template that does not parse gives a discarded value, which fails the is_object check, so
    // only the object's own components remain.
    const auto t = nlohmann::json::parse(ReadText(engine::Paths::ContentFile(object["template"].get<std::string>())), nullptr, false);
    if (t.is_object() && t.contains("root")) {
      for (const auto& c : t["root"].value("components", nlohmann::json::array())) out.push_back(c);
    }
  }
  for (const auto& c : object.value("components", nlohmann::json::array())) out.push_back(c);
  return out;
}

std::vector<std::string> LevelScenes() {
  std::vector<std::string> out;
  // Parsed with exceptions on: a broken scene list fails the tests that use it instead of leaving
  // them without levels.
  const auto build = nlohmann::json::parse(ReadText(engine::Paths::ContentFile("scenes/build.json")));
  // World 00 is the intro cut-scene, not a level.
  const std::regex level(R"(scenes/(0[1-9]|[1-9]\d)\.\d\d .*\.json)");
  for (const auto& s : build.at("scenes")) {
    // The whole path has to match: "scenes/01.01 Assembly Line.json" does, while
    // "scenes/Splash.json" lacks the numbers and anything starting "scenes/00." is turned away by
    // the first group.
    if (std::regex_match(s.get<std::string>(), level)) out.push_back(s.get<std::string>());
  }
  return out;
}

TEST(AudioContent, EveryLevelPlaysItsWorldsMusicOrTheBossesAndAnAmbienceAndTheMusicRisesOnTheWay) {
  const auto levels = LevelScenes();
  ASSERT_FALSE(levels.empty());
  for (const auto& scene : levels) {
    // The file name carries both numbers at fixed places: "01.01 Assembly Line.json" gives world 1
    // from characters 0 and 1, and level "01" from characters 3 and 4. Level "06" is the boss
    // level, which expects the boss music in place of its world's.
    const int world = std::stoi(fs::path(scene).filename().string().substr(0, 2));
    const bool boss = fs::path(scene).filename().string().substr(3, 2) == "06";
    const auto doc = nlohmann::json::parse(ReadText(engine::Paths::ContentFile(scene)));
    int audio = 0;
    int triggers = 0;
    for (const auto& object : doc.at("objects")) {
      for (const auto& c : ComponentsOf(object)) {
        const std::string type = c.value("type", std::string());
        if (type == "MusicTrigger") ++triggers;
        if (type != "LevelAudio") continue;
        ++audio;
        const std::string music = boss ? "event:/Music/Boss" : "event:/Music/World" + std::to_string(world);
        EXPECT_EQ(c.value("music", std::string()), music) << scene;
        EXPECT_EQ(c.value("ambient", std::string()).rfind("event:/Ambience/", 0), 0u) << scene;
      }
    }
    // Exactly one: a LevelAudio in the template and another on the scene object count as two,
    // because ComponentsOf lists both.
    EXPECT_EQ(audio, 1) << scene << " needs one LevelAudio";
    EXPECT_GE(triggers, 1) << scene << " has no music trigger: its music never grows";
  }
}

TEST(AudioContent, EachWorldsLevelAudioNamesThatWorldsMusicAndItsOwnAmbience) {
  std::set<std::string> ambiences;
  for (int w = 1; w <= 5; ++w) {
    const std::string file = engine::Paths::ContentFile("templates/Level/LevelAudioWorld" + std::to_string(w) + ".json");
    ASSERT_TRUE(fs::exists(file)) << file;
    // Reads the first component of the root, so LevelAudio has to stay first in these templates.
    const auto c = nlohmann::json::parse(ReadText(file)).at("root").at("components").at(0);
    EXPECT_EQ(c.value("music", std::string()), "event:/Music/World" + std::to_string(w));
    ambiences.insert(c.value("ambient", std::string()));
  }
  // A set drops repeats, so two worlds sharing an ambience would leave fewer than five entries.
  EXPECT_EQ(ambiences.size(), 5u) << "every world sounds like its own place";
}

TEST(AudioContent, TheGroundOfEveryLevelNamesItsMaterialForTheFootsteps) {
  // Ground is either an object named "Ground..." or a terrain instance; either carries its
  // material itself or through its template's root.
  const std::set<std::string> kinds = {"Dirt", "Grass", "Leaves", "Stone", "Metal", "Water"};
  auto carriesKind = [&](const std::vector<nlohmann::json>& components) {
    return std::any_of(components.begin(), components.end(),
                       [&](const auto& c) { return kinds.contains(c.value("type", std::string())); });
  };
  for (const auto& scene : LevelScenes()) {
    const auto doc = nlohmann::json::parse(ReadText(engine::Paths::ContentFile(scene)));
    int grounds = 0;
    for (const auto& object : doc.at("objects")) {
      const std::string templatePath = object.value("template", std::string());
      const bool terrain = templatePath.rfind("templates/Terrain/", 0) == 0;
      // An object is passed over only if neither sign of ground applies: its name does not begin
      // with "Ground" and its template is not a terrain one.
      if (object.value("name", std::string()).rfind("Ground", 0) != 0 && !terrain) continue;
      if (terrain && templatePath.find("Ferr") != std::string::npos) continue;  // hazards, not ground
      ++grounds;
      bool marked = carriesKind(ComponentsOf(object));
      // ComponentsOf has already read the components of the template's root. Going through it
      // again with the root as the object adds those of a template that the root itself names, one
      // level further down.
      if (!marked && !templatePath.empty()) {
        const auto root = nlohmann::json::parse(ReadText(engine::Paths::ContentFile(templatePath))).at("root");
        marked = carriesKind(ComponentsOf(root));
      }
      EXPECT_TRUE(marked) << object.value("name", std::string()) << " in " << scene << " carries no ground material";
    }
    // Keeps a level in which no ground was recognised from passing with nothing checked.
    EXPECT_GT(grounds, 0) << scene;
  }
}

// SDL2_mixer opened on SDL's silent driver, closed again (with the driver choice put back) after.
class MixerOnSilentDriver {
 public:
  MixerOnSilentDriver() {
    // The audio subsystem has to be up before the mixer can open a device, and a failure of either
    // leaves open_ false, which makes the tests skip. The driver choice is already made, since
    // members are built before this body runs.
    open_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  ~MixerOnSilentDriver() {
    // Takes down in the reverse order: the mixer's device first, then the subsystem under it.
    // driver_ is destroyed after this body.
    if (open_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // A copy would close the mixer and quit the subsystem a second time.
  MixerOnSilentDriver(const MixerOnSilentDriver&) = delete;
  MixerOnSilentDriver& operator=(const MixerOnSilentDriver&) = delete;
  bool open() const { return open_; }

 private:
  testsupport::SilentAudioDriver driver_;  // chosen before the mixer opens, put back after it closes
  bool open_ = false;
};

struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// Decoded stereo 16-bit frames at 44.1 kHz, as the device gets them.
std::vector<std::int16_t> Decode(const std::string& file) {
  // Mix_LoadWAV converts to the format of the opened device, so a mixer must be open for as long
  // as this is used. A file that does not load gives an empty result.
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(file.c_str()));
  if (!chunk) return {};
  const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  // alen counts bytes, and each sample takes two. The result holds left and right samples in turn,
  // so its size is twice the number of frames: one second is 176400 bytes, 88200 samples and 44100
  // frames.
  return {data, data + chunk->alen / sizeof(std::int16_t)};
}

struct BankFile {
  std::string sound;
  std::string file;
};

std::vector<BankFile> BankFiles() {
  const auto root = nlohmann::json::parse(ReadText(engine::Paths::ContentFile("audio/bank.json")));
  std::vector<BankFile> out;
  for (const auto& [name, s] : root.at("sounds").items()) {
    // Sounds without a "file" entry have nothing on disk to check and are left out.
    if (s.contains("file")) out.push_back({name, engine::Paths::ContentFile("audio/" + s.at("file").get<std::string>())});
  }
  return out;
}

TEST(AudioContent, EverySoundFileIsThereAndDecodesToTheLengthTheBankGivesIt) {
  MixerOnSilentDriver mixer;
  if (!mixer.open()) GTEST_SKIP() << "SDL has no silent audio driver here";
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The call returns how many times the device has been opened; 1 means that this mixer's opening
  // is the only one. The rate and channel checks matter because the length sum below relies on
  // 44100 Hz and two channels.
  ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
  ASSERT_EQ(frequency, 44100);
  ASSERT_EQ(channels, 2);
  const auto bank = engine::AudioBank::LoadFromContent();
  std::uintmax_t bytes = 0;
  for (const auto& f : BankFiles()) {
    ASSERT_TRUE(fs::exists(f.file)) << f.file;
    bytes += fs::file_size(f.file);
    // The names come from the raw JSON while bank.sounds holds what the engine loaded, so a sound
    // that the loader turned down shows up here.
    const auto sound = std::find_if(bank.sounds.begin(), bank.sounds.end(), [&](const auto& s) { return s.name == f.sound; });
    ASSERT_NE(sound, bank.sounds.end()) << f.sound << " did not load";
    EXPECT_TRUE(sound->IsEncoded()) << f.sound << " is not Ogg Vorbis";
    EXPECT_EQ(sound->sampleRate, 44100) << f.sound;
    const auto pcm = Decode(f.file);
    ASSERT_FALSE(pcm.empty()) << f.file << ": " << Mix_GetError();
    // Halving the sample count gives frames. The tolerance of 0.001 s is about 44 frames at this
    // rate.
    EXPECT_NEAR(static_cast<double>(pcm.size() / 2) / 44100.0, sound->Length(), 0.001) << f.sound;
  }
  // The sum runs over bank entries, so a file that two sounds share is counted twice.
  EXPECT_LT(bytes, 25u * 1000 * 1000) << "the sound content outgrew its budget";
}

// The sound a looped event section plays, with its bank name.
std::set<std::string> LoopedSounds(const engine::AudioBank& bank) {
  std::set<std::string> out;
  for (const auto& [path, d] : bank.events) {
    for (const auto& s : d.sections) {
      // The index is turned into a name because the caller compares it with the names in
      // BankFiles. The sign has to be tested before the cast, or a negative index would become a
      // huge one.
      if (s.loopSound >= 0) out.insert(bank.sounds[static_cast<std::size_t>(s.loopSound)].name);
    }
  }
  return out;
}

// A click is a step far out of line with the samples around it: the step from the last frame to
// the first is held against the steepest steps of the 10 ms either side of the loop point.
TEST(AudioContent, ALoopingSoundsEndJoinsItsStartWithoutAClick) {
  MixerOnSilentDriver mixer;
  if (!mixer.open()) GTEST_SKIP() << "SDL has no silent audio driver here";
  const auto bank = engine::AudioBank::LoadFromContent();
  const auto looped = LoopedSounds(bank);
  ASSERT_FALSE(looped.empty());
  for (const auto& f : BankFiles()) {
    if (!looped.contains(f.sound)) continue;
    const auto pcm = Decode(f.file);
    // 441 frames are 10 ms at 44.1 kHz. More than 4 * 441 samples means more than 882 frames, so
    // the windows at the two ends both fit without overlapping.
    ASSERT_GT(pcm.size(), 4u * 441) << f.sound;
    const std::size_t frames = pcm.size() / 2;
    // Widening to int matters for the differences below: from -32768 to 32767 is a step of 65535,
    // more than 16 bits with a sign can hold.
    auto at = [&](std::size_t frame, int channel) { return static_cast<int>(pcm[(frame % frames) * 2 + static_cast<std::size_t>(channel)]); };
    for (int c = 0; c < 2; ++c) {
      const int across = std::abs(at(0, c) - at(frames - 1, c));
      int around = 0;
      // Stops at the step into the last frame, so the jump across the loop point is not part of
      // what it is measured against.
      for (std::size_t i = frames - 441; i < frames - 1; ++i) around = std::max(around, std::abs(at(i + 1, c) - at(i, c)));
      for (std::size_t i = 0; i < 441; ++i) around = std::max(around, std::abs(at(i + 1, c) - at(i, c)));
      // Allows one and a half times the steepest nearby step plus a fixed margin: with around at
      // 200 the limit is 300 + 328 = 628. The margin keeps a nearly silent loop, where around is
      // close to 0, from failing over a tiny step.
      EXPECT_LE(across, around * 3 / 2 + 328) << f.sound << " clicks at its loop point (channel " << c << ")";
    }
  }
}

// Runs the shipped bank in a real engine on the null backend, which records what would be heard.
// Tests start events through engine::Audio, advance time with Seconds and then ask calls which
// sounds are playing and how loud.
class ContentMusic : public ::testing::Test {
 protected:
  ContentMusic()
      : audio(engine::AudioSystem::Install(e, engine::AudioBank::LoadFromContent(), std::make_unique<engine::NullAudioBackend>())),
        calls(*audio.nullBackend()) {}
  void Seconds(double s) {
    // Advances in steps of a sixtieth of a second, dropping any part of a frame: 0.5 s is 30
    // frames. No real time is waited for.
    for (int i = 0; i < static_cast<int>(s * 60); ++i) e.Frame(1.0 / 60);
  }
  bool Plays(const std::string& sound) {
    const auto playing = calls.PlayingSounds();
    return std::find(playing.begin(), playing.end(), sound) != playing.end();
  }
  // The order of these three counts: members are built as declared, and audio is installed into e
  // while calls is taken from audio.
  engine::Engine e;
  engine::AudioSystem& audio;
  engine::NullAudioBackend& calls;
};

TEST_F(ContentMusic, EachMusicEventsSectionsAreLayersOfOneLengthOfAtLeastAMinute) {
  for (const auto& [path, d] : audio.bank().events) {
    // Stings lie under the music path but are short sounds played once, so the rules for layers do
    // not apply to them.
    if (path.rfind("event:/Music/", 0) != 0 || path.find("/Stings/") != std::string::npos) continue;
    ASSERT_FALSE(d.sections.empty()) << path;
    const double first = audio.bank().sounds[static_cast<std::size_t>(d.sections[0].loopSound)].Length();
    EXPECT_GE(first, 60.0) << path;
    for (const auto& s : d.sections) {
      ASSERT_GE(s.loopSound, 0) << path << " has a section that does not loop";
      // The sections are cross-faded while the music runs, and layers of different lengths would
      // drift apart as they repeat.
      EXPECT_NEAR(audio.bank().sounds[static_cast<std::size_t>(s.loopSound)].Length(), first, 0.01) << path;
    }
  }
}

TEST_F(ContentMusic, ALevelsMusicStepsThroughItsSectionsAsMusicLoopRises) {
  for (const char* path : {"event:/Music/World1", "event:/Music/World3", "event:/Music/Boss", "event:/Music/Credits"}) {
    SCOPED_TRACE(path);
    const auto* d = audio.bank().FindEvent(path);
    ASSERT_NE(d, nullptr);
    ASSERT_GE(d->sections.size(), 3u);
    // The parameter is set on the audio system, not on the instance, so it still holds the 9 from
    // the previous path when the next one begins.
    audio.SetParameterByName("MusicLoop", 0, true);
    auto music = engine::Audio::CreateInstance(path);
    music.Start();
    Seconds(0.1);
    // Looks up the sound name behind section i, the form in which the backend reports what is
    // playing.
    auto section = [&](std::size_t i) { return audio.bank().sounds[static_cast<std::size_t>(d->sections[i].loopSound)].name; };
    EXPECT_TRUE(Plays(section(0)));
    // Each step checks both sides of the change: the new section is heard and the one before it
    // has gone, so layers that merely pile up would fail.
    for (std::size_t i = 1; i < d->sections.size(); ++i) {
      audio.SetParameterByName("MusicLoop", static_cast<float>(i));
      Seconds(2.0);  // the parameter's seek and the cross-fade
      EXPECT_TRUE(Plays(section(i))) << "at MusicLoop " << i;
      EXPECT_FALSE(Plays(section(i - 1))) << "at MusicLoop " << i;
    }
    audio.SetParameterByName("MusicLoop", 9);  // past the last section: the last one stays
    Seconds(5.0);
    EXPECT_TRUE(Plays(section(d->sections.size() - 1)));
    // Stopped at once and given a few frames to settle, so that no sound of this piece can answer
    // the checks for the next path.
    music.Stop(engine::StopMode::Immediate);
    music.Release();
    Seconds(0.1);
  }
}

TEST_F(ContentMusic, ThePausedSnapshotDucksTheMusicAudibly) {
  auto music = engine::Audio::CreateInstance("event:/Music/World2");
  music.Start();
  Seconds(0.5);
  AudioCall before;
  const auto* d = audio.bank().FindEvent("event:/Music/World2");
  // The parameter is not raised in this test, so the first section is the one to be heard, and its
  // voice is followed through all three readings.
  const std::string sound = audio.bank().sounds[static_cast<std::size_t>(d->sections[0].loopSound)].name;
  ASSERT_TRUE(calls.VoiceOf(sound, before));
  // A snapshot is started and stopped like any event; the music instance itself is left alone, so
  // a change in its volume comes from the snapshot.
  auto paused = engine::Audio::CreateInstance("snapshot:/GamePaused");
  paused.Start();
  Seconds(1.0);
  AudioCall during;
  ASSERT_TRUE(calls.VoiceOf(sound, during));
  // Half the volume is a drop of about 6 dB.
  EXPECT_LE(during.volume, before.volume * 0.5f) << "a duck of less than 6 dB is hard to hear";
  EXPECT_GT(during.volume, 0.0f) << "the music plays on under the pause";
  paused.Stop(engine::StopMode::AllowFadeOut);
  // Leaves time for the snapshot to fade out before the volume is expected back at its first
  // value.
  Seconds(1.0);
  AudioCall after;
  ASSERT_TRUE(calls.VoiceOf(sound, after));
  EXPECT_NEAR(after.volume, before.volume, 0.01f);
}

TEST_F(ContentMusic, TheEightBotStingsAreEightDifferentSoundsPlayedOnceOnTheMusicBus) {
  // One note of the rising phrase per bot freed; the notes are the composer's (tools/audio/music.py).
  std::set<std::string> sounds;
  for (int i = 0; i < 8; ++i) {
    const auto* d = audio.bank().FindEvent("event:/Music/Stings/RobotUnlock/Bot" + std::to_string(i));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->bus, "bus:/Music");
    ASSERT_EQ(d->sections.size(), 1u);
    // The sound sits in introSound, the part of a section that is played once, and not in
    // loopSound.
    const int s = d->sections[0].introSound;
    ASSERT_GE(s, 0) << "a sting plays once";
    // Collected by name, so two stings that use the same sound would leave fewer than eight
    // entries.
    sounds.insert(audio.bank().sounds[static_cast<std::size_t>(s)].name);
  }
  EXPECT_EQ(sounds.size(), 8u);
}

// Pairs a ground material with the number the footstep event gets for it. The name also completes
// the path of that material's own event, which supplies the expected sound.
struct FootstepCase {
  const char* material;
  int footstepType;  // the material's place in the hero's footstep table
};

// Adds the parameter to the ContentMusic fixture, so each material gets a test with a fresh engine
// and nothing else playing.
class ContentFootstep : public ContentMusic, public ::testing::WithParamInterface<FootstepCase> {};

TEST_P(ContentFootstep, TheFootstepEventPlaysTheStepOfTheGroundItIsGiven) {
  auto step = engine::Audio::CreateInstance("event:/Character/Footstep");
  step.SetParameterByName("footstepType", static_cast<float>(GetParam().footstepType));
  step.Start();
  // Released straight after the start, as a one-off sound is: the step must still be playing when
  // it is checked below.
  step.Release();
  const auto* own = audio.bank().FindEvent(std::string("event:/Character/Footstep/") + GetParam().material);
  ASSERT_NE(own, nullptr);
  const std::string sound = audio.bank().sounds[static_cast<std::size_t>(own->sections[0].introSound)].name;
  // Compares the whole list, so a second sound alongside the right one fails as well. It is
  // checked before any frame runs, while the step cannot have ended yet.
  EXPECT_EQ(calls.PlayingSounds(), std::vector<std::string>{sound});
  Seconds(1.0);
}

// The numbers have to follow the order of the hero's footstep table. The last argument names each
// test after its material, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Materials, ContentFootstep,
                         ::testing::Values(FootstepCase{"Dirt", 0}, FootstepCase{"Grass", 1}, FootstepCase{"Leaves", 2},
                                           FootstepCase{"Stone", 3}, FootstepCase{"Metal", 4}, FootstepCase{"Water", 5}),
                         [](const ::testing::TestParamInfo<FootstepCase>& p) { return std::string(p.param.material); });

}  // namespace
