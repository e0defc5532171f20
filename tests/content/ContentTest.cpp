// The shipped content, checked file by file: every scene of the build list and every template
// under content/templates loads through the engine's own loader with nothing logged against it,
// the level scenes number their checkpoints and bots as the level controller expects, and every
// template and hazard name the content or the code names is there to be found.
//
// The tests are parameterised over the files, each instance named after its file
// ("scenes/01.01 Assembly Line.json" runs as Level_01_01_ConveyorChaos), so that a failure
// names the file at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/render/ParticleSystem.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "foundation/Util/SceneReference.h"
#include "level/CollectableRobot.h"
#include "level/EffectsStore.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "level/Props/SavePoint.h"
#include "tests/support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* k_HazardEffects = "templates/Level/HazardEffects.json";
constexpr int k_BotsPerLevel = 8;
// The effect indices the hazard name table addresses (EffectsStore: 0 to 8).
constexpr int k_EffectsPerStore = 9;

// Every hazard name of foundation/Util/Constants.h.
const std::vector<std::string_view>& ConstantHazardNames() {
  static const std::vector<std::string_view> names = {
      Constants::HAZARD_LAVA,          Constants::HAZARD_ACID,        Constants::HAZARD_TAR,
      Constants::HAZARD_TOXIC,         Constants::HAZARD_COAL_PILE,   Constants::HAZARD_REBAR,
      Constants::HAZARD_SPIKES,        Constants::HAZARD_LASERS,      Constants::HAZARD_ELECTRIC_ANCHOR,
      Constants::HAZARD_SAW,           Constants::HAZARD_COAL,        Constants::HAZARD_FAN,
      Constants::HAZARD_RIVET,         Constants::HAZARD_LAVA_BLOB,   Constants::HAZARD_FIRE,
      Constants::HAZARD_CRUSHER,       Constants::HAZARD_SEA_MINE,    Constants::HAZARD_PROX_MINE,
      Constants::HAZARD_DRONE,         Constants::HAZARD_MEKRA_SHIELD, Constants::HAZARD_MEKRA_LASER,
  };
  return names;
}

bool IsKnownHazard(std::string_view name) {
  const auto& names = ConstantHazardNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- The files ----

std::optional<json> ReadContentJson(const std::string& relative) {
  auto text = engine::Files::ReadText(engine::Paths::ContentFile(relative));
  if (!text) return std::nullopt;
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// The build list, as content/scenes/build.json gives it.
std::vector<std::string> BuildScenes() {
  std::vector<std::string> scenes;
  if (auto doc = ReadContentJson("scenes/build.json"); doc && doc->contains("scenes") && (*doc)["scenes"].is_array()) {
    for (const auto& entry : (*doc)["scenes"]) {
      if (entry.is_string()) scenes.push_back(entry.get<std::string>());
    }
  }
  return scenes;
}

// Every template document under content/templates, as content paths ("templates/Level/Bot.json"), sorted.
std::vector<std::string> Templates() {
  std::vector<std::string> templates;
  const fs::path root = fs::path(engine::Paths::ContentPath());
  std::error_code error;
  for (fs::recursive_directory_iterator it(root / "templates", error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    templates.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(templates.begin(), templates.end());
  return templates;
}

// A scene's world number: the "WW" of a "WW.LL Name" file name; -1 for other names.
int WorldOf(const std::string& scenePath) {
  const auto [world, level] = BasicUtils::getSceneWorldAndLevel(engine::BuildSettings::NameFromPath(scenePath));
  const bool digits = !world.empty() && std::all_of(world.begin(), world.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
  return digits ? std::stoi(world) : -1;
}

// Level scenes: "WW.LL Name" with WW at least 1.
bool IsLevelScene(const std::string& scenePath) { return WorldOf(scenePath) >= 1; }

std::vector<std::string> LevelScenes() {
  std::vector<std::string> levels;
  for (const std::string& scene : BuildScenes()) {
    if (IsLevelScene(scene)) levels.push_back(scene);
  }
  return levels;
}

// ---- Test names ----

// The words of a name run together, each capitalised, with everything but letters and digits
// dropped: "Conveyor Chaos" -> "ConveyorChaos".
std::string Camel(std::string_view words) {
  std::string out;
  bool upper = true;
  for (char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

// A readable gtest name for a content file:
//   "scenes/01.01 Assembly Line.json"   -> "Level_01_01_AssemblyLine"
//   "scenes/Title.json"            -> "Scene_00_01_Title"
//   "templates/Level/HazardEffects.json" -> "Template_Level_HazardEffects"
std::string ContentTestName(const std::string& path) {
  fs::path p(path);
  const std::string stem = p.stem().string();
  std::string name;
  if (path.rfind("scenes/", 0) == 0) {
    const auto [world, level] = BasicUtils::getSceneWorldAndLevel(stem);
    const std::size_t space = stem.find(' ');
    if (world != "--" && space != std::string::npos) {
      name = (IsLevelScene(path) ? "Level_" : "Scene_") + world + "_" + level + "_" + Camel(stem.substr(space + 1));
    } else {
      name = "Scene_" + Camel(stem);
    }
  } else if (path.rfind("templates/", 0) == 0) {
    name = "Template";
    for (const auto& part : fs::path(path.substr(std::string("templates/").size())).parent_path()) {
      name += "_" + Camel(part.string());
    }
    name += "_" + Camel(stem);
  } else {
    name = Camel(path);
  }
  return name;
}

struct NameByFile {
  std::string operator()(const ::testing::TestParamInfo<std::string>& info) const {
    return ContentTestName(info.param);
  }
};

// ---- Walking documents ----

// Calls visit(pointer, key, value) for every member of every object in the document; key is
// the member's name, or "" for array elements.
void Walk(const json& node, const std::string& pointer,
          const std::function<void(const std::string&, const std::string&, const json&)>& visit,
          const std::string& key = {}) {
  visit(pointer, key, node);
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) Walk(*it, pointer + "/" + it.key(), visit, it.key());
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) Walk(node[i], pointer + "/" + std::to_string(i), visit);
  }
}

// Every component node of a type in a scene document's objects (templates instanced by the
// scene are not opened).
std::vector<const json*> ComponentsOfType(const json& doc, std::string_view type) {
  std::vector<const json*> found;
  Walk(doc, "", [&](const std::string&, const std::string& key, const json& value) {
    if (key != "components" || !value.is_array()) return;
    for (const auto& c : value) {
      if (c.is_object() && c.value("type", std::string()) == type) found.push_back(&c);
    }
  });
  return found;
}

std::string Describe(const engine::LogCapture& log) {
  std::ostringstream out;
  for (const engine::LogEntry& e : log.Entries()) {
    if (e.level == engine::LogLevel::Info) continue;
    out << "\n  " << (e.level == engine::LogLevel::Error ? "error: " : "warning: ") << e.message;
    if (!e.context.empty()) out << " (on " << e.context << ")";
  }
  return out.str();
}

// A hub door bound to a level that is not made yet says so and stays shut, as it must; that
// line names a scene outside the build list and is the only one a scene may log.
bool AwaitsAnUnbuiltLevel(const engine::LogEntry& e) {
  return e.message.find("LevelDisplay scene is not set.") != std::string::npos &&
         e.message.find("is not in the build's scene list; the door stays shut") != std::string::npos;
}

int Faults(const engine::LogCapture& log) {
  return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(), [](const engine::LogEntry& e) {
    return e.level != engine::LogLevel::Info && !AwaitsAnUnbuiltLevel(e);
  }));
}

// ---- Checks of a document as written ----

// Every template the document names, as an instance ("template") or as a template field (a
// path under templates/), is a file of the content.
void ExpectTemplatesExist(const std::string& path, const json& doc) {
  Walk(doc, "", [&](const std::string& at, const std::string& key, const json& value) {
    if (key == "template" && !value.is_string()) ADD_FAILURE() << path << ": " << at << ": not a template path";
    if (!value.is_string()) return;
    const std::string named = value.get<std::string>();
    if (key != "template" && named.rfind("templates/", 0) != 0) return;
    EXPECT_TRUE(engine::Files::Exists(engine::Paths::ContentFile(named)))
        << path << ": " << at << " names " << named << ", which does not exist";
  });
}

// Every hazard name the document sets on a hazard ("overrideHazardID", on the component or
// through an instance's overrides) is a hazard name of Constants.h and finds an effect of the
// hazard effects template.
void ExpectHazardNamesResolve(const std::string& path, const json& doc, const EffectsStore& effects) {
  Walk(doc, "", [&](const std::string& at, const std::string& key, const json& value) {
    if (key != "overrideHazardID" || !value.is_string() || value.get<std::string>().empty()) return;
    const std::string name = value.get<std::string>();
    EXPECT_TRUE(IsKnownHazard(name)) << path << ": " << at << " names the hazard '" << name
                                     << "', which is none of the hazard names of Constants.h";
    EXPECT_NE(effects.GetEffect(name).first, nullptr)
        << path << ": " << at << ": the hazard '" << name << "' finds no effect in " << k_HazardEffects;
  });
}

// ---- The game ----

// Scene names are read through the active scene the engine reports; a test run earlier in the
// same process may have left a stand-in of its own behind, so the engine's is put back for the
// time of a test.
class EngineActiveScene {
 public:
  EngineActiveScene() : saved_(BasicUtils::activeSceneIndexProvider) {
    BasicUtils::activeSceneIndexProvider = [] {
      return engine::Engine::HasCurrent() ? engine::SceneManager::Get().GetActiveScene().buildIndex : -1;
    };
  }
  ~EngineActiveScene() { BasicUtils::activeSceneIndexProvider = saved_; }
  EngineActiveScene(const EngineActiveScene&) = delete;
  EngineActiveScene& operator=(const EngineActiveScene&) = delete;

 private:
  std::function<int()> saved_;
};

// The real game booted headless to the title with a new game in slot 1, as the title leaves it
// when a save slot is picked; scenes are then loaded through the game manager as the title, the
// hub's doors and the exits load them.
class BootedGame {
 public:
  bool Boot() {
    if (!game.BootToTitle() || !game.game() || !game.game()->hero) return false;
    game.game()->SaveManager.NewGame(1);
    return true;
  }
  GameManager& gm() { return *game.game(); }
  bool IsResults(const std::string& path) { return gm().levelCompleteScene.scenePath == path; }

  // Loads the scene and runs a second of it.
  bool Load(const std::string& path) {
    const int index = engine::BuildSettings::BuildIndexByPath(path);
    if (index < 0) return false;
    if (IsLevelScene(path)) gm().ClearCheckpointData(index);  // a fresh run, as a hub door starts it
    gm().LoadLevel(SceneReference(path), 0.0f);
    return Settle(path);
  }
  // Runs until the scene is up, then a second of it.
  bool Settle(const std::string& path) {
    if (!game.RunUntil([&] { return game.InScene(path); }, 600)) return false;
    game.RunFor(1.0);
    return game.InScene(path);
  }
  // The results come after a finished run: into the first level of the build, then through its
  // exit, as the hero walks in once its switch has opened it. The results load after the exit
  // sequence.
  bool FinishALevel() {
    const auto levels = LevelScenes();
    if (levels.empty() || !Load(levels.front()) || !gm().LevelManager) return false;
    LevelManager& level = *gm().LevelManager;
    if (level.Checkpoints.empty() || !level.Checkpoints.back().savePoint) return false;
    SavePoint& exit = *level.Checkpoints.back().savePoint;
    exit.activateLevelExit(true);
    exit.SetCheckpoint();
    return true;
  }

  EngineActiveScene activeScene;  // before the game, which reads it as it starts
  testsupport::GameHarness game;
};

// The level's effects, made from the hazard effects template in the booted game.
const EffectsStore* MakeHazardEffects(BootedGame& booted) {
  engine::Template source = engine::Template::Load(k_HazardEffects);
  if (!source.valid()) return nullptr;
  engine::GameObject* made = engine::SceneLoader::Instantiate(booted.game.engine().objects(), source, nullptr);
  return made ? made->GetComponent<EffectsStore>() : nullptr;
}

// ---- Every scene of the build ----

class EveryBuildScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryBuildScene, LoadsWithNoErrorOrWarningLogged) {
  const std::string& path = GetParam();
  ASSERT_TRUE(ReadContentJson(path)) << path << " is missing or not valid JSON";
  if (BuildScenes().front() == path) {
    // The boot scene: loaded by the harness as the program loads it, and run until it hands over.
    EngineActiveScene activeScene;
    engine::LogCapture log;
    testsupport::GameHarness game;
    ASSERT_TRUE(game.InScene(path));
    ASSERT_TRUE(game.RunUntilReal([&] { return !game.InScene(path); })) << path << " never handed over";
    EXPECT_EQ(Faults(log), 0) << path << " logged:" << Describe(log);
    return;
  }
  BootedGame booted;
  ASSERT_TRUE(booted.Boot()) << "the game never reached the title";
  if (booted.IsResults(path)) {
    ASSERT_TRUE(booted.FinishALevel()) << "no level of the build could be finished to reach " << path;
    engine::LogCapture log;
    ASSERT_TRUE(booted.Settle(path)) << path << " did not load after a finished run";
    EXPECT_EQ(Faults(log), 0) << path << " logged:" << Describe(log);
    return;
  }
  engine::LogCapture log;
  ASSERT_TRUE(booted.Load(path)) << path << " did not load";
  EXPECT_EQ(Faults(log), 0) << path << " logged:" << Describe(log);
}

TEST_P(EveryBuildScene, ReferencesOnlyTemplatesThatExist) {
  auto doc = ReadContentJson(GetParam());
  ASSERT_TRUE(doc) << GetParam() << " is missing or not valid JSON";
  ExpectTemplatesExist(GetParam(), *doc);
}

TEST_P(EveryBuildScene, NamesOnlyHazardsThatResolve) {
  auto doc = ReadContentJson(GetParam());
  ASSERT_TRUE(doc) << GetParam() << " is missing or not valid JSON";
  BootedGame booted;
  ASSERT_TRUE(booted.Boot()) << "the game never reached the title";
  const EffectsStore* effects = MakeHazardEffects(booted);
  ASSERT_NE(effects, nullptr) << k_HazardEffects << " made no effects store";
  ExpectHazardNamesResolve(GetParam(), *doc, *effects);
}

INSTANTIATE_TEST_SUITE_P(Content, EveryBuildScene, ::testing::ValuesIn(BuildScenes()), NameByFile());

// ---- Every level scene ----

// A level scene loaded into the booted game, once for each test.
class EveryLevelScene : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    auto read = ReadContentJson(GetParam());
    ASSERT_TRUE(read) << GetParam() << " is missing or not valid JSON";
    doc = std::move(*read);
    ASSERT_TRUE(booted.Boot()) << "the game never reached the title";
    ASSERT_TRUE(booted.Load(GetParam())) << GetParam() << " did not load";
    level = booted.game.game()->LevelManager.get();
    ASSERT_NE(level, nullptr) << GetParam() << " has no level controller";
  }

  json doc;
  BootedGame booted;
  LevelManager* level = nullptr;
};

TEST_P(EveryLevelScene, NumbersItsCheckpointsFromZeroWithoutGaps) {
  const std::string& path = GetParam();
  const auto controllers = ComponentsOfType(doc, "LevelManager");
  ASSERT_EQ(controllers.size(), 1u) << path << " should hold one level controller";
  const json& authored = controllers[0]->value("Checkpoints", json::array());
  ASSERT_GE(authored.size(), 2u) << path << ": a level needs at least its start and its exit";
  for (std::size_t i = 0; i < authored.size(); ++i) {
    EXPECT_EQ(authored[i].value("index", -1), static_cast<int>(i))
        << path << ": the checkpoint authored at position " << i << " holds another index";
  }

  const auto& checkpoints = level->Checkpoints;
  ASSERT_EQ(checkpoints.size(), authored.size()) << path;
  EXPECT_EQ(checkpoints[0].index, 0) << path << ": the start";
  for (std::size_t i = 1; i < checkpoints.size(); ++i) {
    const bool exit = i + 1 == checkpoints.size();
    EXPECT_EQ(checkpoints[i].index, static_cast<int>(i)) << path << ": checkpoint " << i;
    SavePoint* spawned = checkpoints[i].savePoint.get();
    ASSERT_NE(spawned, nullptr) << path << ": checkpoint " << i << " spawned no " << (exit ? "exit" : "tube");
    EXPECT_EQ(spawned->isLevelExit, exit) << path << ": checkpoint " << i;
    EXPECT_EQ(spawned->checkpoint.index, static_cast<int>(i)) << path << ": the save point of checkpoint " << i;
  }
}

TEST_P(EveryLevelScene, HoldsEightBotsIndexedZeroToSevenOnceEach) {
  const std::string& path = GetParam();
  const auto bots = engine::World::FindObjectsOfType<CollectableRobot>(true);
  EXPECT_EQ(static_cast<int>(bots.size()), k_BotsPerLevel) << path << " holds another number of bots";
  ASSERT_EQ(static_cast<int>(level->Robots.size()), k_BotsPerLevel) << path << ": the level controller's bots";
  std::multiset<int> indices;
  for (std::size_t i = 0; i < level->Robots.size(); ++i) {
    CollectableRobot* bot = level->Robots[i].get();
    ASSERT_NE(bot, nullptr) << path << ": bot " << i << " of the level controller is missing";
    EXPECT_NE(std::find(bots.begin(), bots.end(), bot), bots.end()) << path << ": bot " << i << " is not in the scene";
    indices.insert(bot->INDEX);
  }
  for (CollectableRobot* bot : bots) {
    EXPECT_NE(std::find_if(level->Robots.begin(), level->Robots.end(),
                           [bot](const engine::Ref<CollectableRobot>& r) { return r.get() == bot; }),
              level->Robots.end())
        << path << ": the bot '" << bot->gameObject().name << "' is not in the level controller's list";
  }
  for (int i = 0; i < k_BotsPerLevel; ++i) {
    EXPECT_EQ(indices.count(i), 1u) << path << ": bot index " << i;
  }
}

TEST_P(EveryLevelScene, GivesEveryHazardAnEffectOfItsStore) {
  const std::string& path = GetParam();
  ASSERT_TRUE(level->Effects) << path << ": the level controller found no effects store";
  const EffectsStore& store = *level->Effects;
  ASSERT_GE(static_cast<int>(store.effects.size()), k_EffectsPerStore) << path;
  for (std::size_t i = 0; i < store.effects.size(); ++i) {
    EXPECT_TRUE(store.effects[i]) << path << ": effect " << i << " of the store is missing";
  }
  for (KillOnEnterTrigger* hazard : engine::World::FindObjectsOfType<KillOnEnterTrigger>(true)) {
    if (hazard->hazardMaterial.empty()) continue;
    EXPECT_TRUE(IsKnownHazard(hazard->hazardMaterial))
        << path << ": the hazard '" << hazard->gameObject().name << "' is named '" << hazard->hazardMaterial
        << "', which is none of the hazard names of Constants.h";
    EXPECT_NE(store.GetEffect(hazard->hazardMaterial).first, nullptr)
        << path << ": the hazard '" << hazard->gameObject().name << "' finds no effect";
    // A hazard switched off when the scene starts (the boss's shield) sets its effect up when first switched on.
    if (!hazard->isActiveAndEnabled()) continue;
    EXPECT_TRUE(hazard->collideParticles) << path << ": the hazard '" << hazard->gameObject().name
                                          << "' made no contact effect";
  }
}

INSTANTIATE_TEST_SUITE_P(Content, EveryLevelScene, ::testing::ValuesIn(LevelScenes()), NameByFile());

// ---- Every template ----

class EveryTemplate : public ::testing::TestWithParam<std::string> {};

// The loader's part: reading the document, building its objects and resolving their references.
// The components' own start-up is left out, as it needs the place the game gives the template
// (a hook needs its hero, a second game manager removes itself); the scenes' test loads every
// template a scene instances where the scene puts it.
TEST_P(EveryTemplate, LoadsAndBuildsWithNoErrorOrWarningLogged) {
  const std::string& path = GetParam();
  BootedGame booted;
  ASSERT_TRUE(booted.Boot()) << "the game never reached the title";
  engine::ObjectStore& store = booted.game.engine().objects();
  engine::Template::ClearCache();
  store.BeginBatch();  // holds the creation callbacks back until the build is judged
  {
    engine::LogCapture log;
    engine::Template source = engine::Template::Load(path);
    EXPECT_TRUE(source.valid()) << path << " did not load:" << Describe(log);
    if (source.valid()) {
      EXPECT_NE(engine::SceneLoader::Instantiate(store, source, nullptr), nullptr) << path << " built nothing";
    }
    EXPECT_EQ(Faults(log), 0) << path << " logged:" << Describe(log);
  }
  engine::LogCapture outOfPlace;
  store.EndBatch();
}

TEST_P(EveryTemplate, ReferencesOnlyTemplatesThatExist) {
  auto doc = ReadContentJson(GetParam());
  ASSERT_TRUE(doc) << GetParam() << " is not valid JSON";
  EXPECT_TRUE(doc->contains("root")) << GetParam() << " is not a template (no \"root\")";
  ExpectTemplatesExist(GetParam(), *doc);
}

TEST_P(EveryTemplate, NamesOnlyHazardsThatResolve) {
  auto doc = ReadContentJson(GetParam());
  ASSERT_TRUE(doc) << GetParam() << " is not valid JSON";
  BootedGame booted;
  ASSERT_TRUE(booted.Boot()) << "the game never reached the title";
  const EffectsStore* effects = MakeHazardEffects(booted);
  ASSERT_NE(effects, nullptr) << k_HazardEffects << " made no effects store";
  ExpectHazardNamesResolve(GetParam(), *doc, *effects);
}

INSTANTIATE_TEST_SUITE_P(Content, EveryTemplate, ::testing::ValuesIn(Templates()), NameByFile());

// ---- Hazard names ----

// The level's effects, as the hazard effects template makes them.
class TheHazardEffectsTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(booted.Boot()) << "the game never reached the title";
    store = MakeHazardEffects(booted);
    ASSERT_NE(store, nullptr) << k_HazardEffects << " made no effects store";
  }

  BootedGame booted;
  const EffectsStore* store = nullptr;
};

TEST_F(TheHazardEffectsTemplate, HoldsAParticleSystemForEveryIndexTheNameTableAddresses) {
  ASSERT_EQ(static_cast<int>(store->effects.size()), k_EffectsPerStore);
  for (int i = 0; i < k_EffectsPerStore; ++i) EXPECT_NE(store->GetEffect(i), nullptr) << "effect " << i;
}

TEST_F(TheHazardEffectsTemplate, GivesEveryHazardNameOfTheConstantsAnEffect) {
  std::set<std::string_view> seen;
  for (std::string_view name : ConstantHazardNames()) {
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(seen.insert(name).second) << "the hazard name '" << name << "' is in Constants.h twice";
    const auto [index, particles] = EffectsStore::EffectIndexFor(name);
    EXPECT_GE(index, 0) << name;
    EXPECT_LT(index, static_cast<int>(store->effects.size())) << "'" << name << "' addresses a missing effect";
    EXPECT_GT(particles, 0) << name;
    EXPECT_NE(store->GetEffect(name).first, nullptr) << "'" << name << "' finds no effect";
  }
}

TEST(ContentTestNames, NameTheFileTheyCheck) {
  EXPECT_EQ(ContentTestName("scenes/01.01 Assembly Line.json"), "Level_01_01_AssemblyLine");
  EXPECT_EQ(ContentTestName("scenes/Level Complete.json"), "Scene_LevelComplete");
  EXPECT_EQ(ContentTestName("templates/Level/HazardEffects.json"), "Template_Level_HazardEffects");
}

}  // namespace
