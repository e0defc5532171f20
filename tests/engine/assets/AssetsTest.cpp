/*
 * Exercises loading by address against a small content folder written for each test. The fixture
 * makes that folder, registers a loader for a made-up sprite type, starts an engine and writes a
 * catalogue with the files it points to. Tests start asynchronous loads, then pump engine frames
 * until the tasks finish, and only then read results and captured log lines. The catalogue and key
 * parsers, and the behaviour with no engine, are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <optional>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/AssetLoaderRegistry.h"
#include "engine/assets/Assets.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "support/TestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace assetstest {

// A data asset as the game's rumble profiles are.
class TestRumble : public engine::DataAsset {
 public:
  float bigMotorAmount = 0.0f;
  float bigMotorDuration = 0.0f;
  // These names are the keys under "fields" in rumble/HeroLand.json.
  void Fields(engine::FieldIO& io) override {
    io.Field("bigMotorAmount", bigMotorAmount);
    io.Field("bigMotorDuration", bigMotorDuration);
  }
};
// Lets a file's "type": "TestRumble" be turned into this class; the same goes for the
// registrations below.
ENGINE_REGISTER_DATA_ASSET(TestRumble);

// A second data asset type, so tests can ask for the wrong type and see a label load filter by
// type.
class TestGlyphs : public engine::DataAsset {
 public:
  std::string guid;
  void Fields(engine::FieldIO& io) override { io.Field("guid", guid); }
};
ENGINE_REGISTER_DATA_ASSET(TestGlyphs);

// Stands in for the render layer's sprite type.
struct TestSprite {
  // Filled with the catalogue address, and name with the part in brackets, so a test can see what
  // the loader was handed.
  std::string sheet;
  std::string name;
};

// Counts its creation, so a test sees it ran before the instantiation completed.
class AssetProbe : public engine::Component {
 public:
  // Zero unless the template's value is applied; the fixture's template sets 4.
  int level = 0;
  bool awoken = false;
  void Fields(engine::FieldIO& io) override { io.Field("level", level); }
  void Awake() override { awoken = true; }
};
ENGINE_REGISTER_COMPONENT(AssetProbe);

// Some rows are there to go wrong. "Glyphs/Rumble" carries the glyph label but points at a
// TestRumble file, and the file behind "Broken" is never written. The sheet's file is not written
// either, which does no harm because the test loader does not read it.
constexpr const char* k_Catalogue = R"({"assets": [
  {"address": "Managers/InputManager.prefab", "path": "templates/InputManager.json", "type": "Template"},
  {"address": "ControllerRumble/HeroLandRumble.asset", "path": "rumble/HeroLand.json", "type": "DataAsset"},
  {"address": "Glyphs/Xbox", "path": "glyphs/xbox.json", "type": "DataAsset", "labels": ["ControllerGlyphs"]},
  {"address": "Glyphs/Keyboard", "path": "glyphs/keyboard.json", "type": "DataAsset", "labels": ["ControllerGlyphs"]},
  {"address": "Glyphs/Rumble", "path": "rumble/HeroLand.json", "type": "DataAsset", "labels": ["ControllerGlyphs"]},
  {"address": "AchievementIcons", "path": "sprites/achievements.json", "type": "TestSheet"},
  {"address": "Broken", "path": "rumble/missing.json", "type": "DataAsset"}
]})";

class AssetsByAddress : public ::testing::Test {
 protected:
  // The content directory is switched before the engine exists. Writing the files after the engine
  // is made works because the catalogue is not read until Initialize or the first load.
  void SetUp() override {
    dir_ = testsupport::MakeTestDirectory("velmora-assets");
    content_.emplace(dir_.string());
    // The key "TestSheet" matches the type of the AchievementIcons row. The sub-name "missing"
    // returns null, which stands for a sprite the sheet does not have.
    engine::AssetLoaderRegistry::Register<TestSprite>("TestSheet", [](const engine::AssetRequest& r) {
      if (r.subName == "missing") return std::shared_ptr<TestSprite>();
      return std::make_shared<TestSprite>(TestSprite{r.entry.address, r.subName});
    });
    engine_ = std::make_unique<engine::Engine>();
    Write("assets/catalogue.json", k_Catalogue);
    Write("templates/InputManager.json",
          R"({"root": {"name": "InputManager", "components": [{"type": "AssetProbe", "level": 4}]}})");
    Write("rumble/HeroLand.json", R"({"type": "TestRumble", "fields": {"bigMotorAmount": 0.5, "bigMotorDuration": 0.25}})");
    Write("glyphs/xbox.json", R"({"type": "TestGlyphs", "fields": {"guid": "xbox"}})");
    Write("glyphs/keyboard.json", R"({"type": "TestGlyphs", "fields": {"guid": "keyboard"}})");
  }
  // The engine goes first, while the loader and the content directory it may use are still in
  // place. The folder is deleted last, once nothing points to it.
  void TearDown() override {
    engine_.reset();
    engine::AssetLoaderRegistry::Unregister("TestSheet");
    content_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Returns void because ASSERT_TRUE needs it to. A failed write returns only from here, but
  // googletest still skips the test body when this happens during SetUp.
  void Write(const std::string& relative, const std::string& text) {
    auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::Files::WriteAtomic(path.string(), text));
  }
  // Pumps the real loop until the task is done. The catalogue is read on a worker thread, so
  // frames are spaced a little to give it the time it needs; a hung load gives up.
  template <class T>
  bool RunUntilDone(const engine::Task<T>& task) {
    // Up to 5000 frames with at least a millisecond between them, so a hung load gives up after
    // five seconds or somewhat more. A task that is already done runs no frame.
    for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
      engine_->Frame(1.0 / 60);
      if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.IsDone();
  }

  // Left to themselves these would be destroyed from last to first, with the engine after the
  // content directory; TearDown resets them by hand to get the opposite order.
  std::unique_ptr<engine::Engine> engine_;
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::filesystem::path dir_;
};

// Of four rows only the first survives. Row 1 has no path, row 2 repeats address "A" and loses to
// the earlier one, and row 3 is not an object. The number 3 among the labels costs row 0 just that
// label. Messages count rows from zero.
TEST(AssetCatalogueParse, KeepsGoodRowsAndNamesTheBadOnes) {
  engine::LogCapture log;
  auto catalogue = engine::AssetCatalogue::Parse(R"({"assets": [
      {"address": "A", "path": "a.json", "type": "Template", "labels": ["x", 3]},
      {"address": "B", "type": "Template"},
      {"address": "A", "path": "other.json", "type": "Template"},
      "junk"
  ]})", "cat.json");
  ASSERT_EQ(catalogue.entries().size(), 1u);
  EXPECT_EQ(catalogue.Find("A")->path, "a.json");
  EXPECT_EQ(catalogue.WithLabel("x").size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cat.json: assets/1"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'A' is listed twice"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cat.json: assets/3"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a label of 'A'"));

  // Drops the earlier messages so the next check can match only what the second parse logs.
  log.Clear();
  EXPECT_TRUE(engine::AssetCatalogue::Parse("{not json", "cat.json").entries().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cat.json is not valid JSON"));
}

TEST(AssetKeyParse, SplitsAtlasKeysOnly) {
  // The rows fix the rule: a key splits only if it ends in "]" and has text both before and inside
  // the brackets; otherwise the whole key is the address. With two opening brackets the last one
  // counts, so "A[b[c]" gives "A[b" and "c".
  struct Case {
    const char* key;
    const char* address;
    const char* sub;
  };
  const Case cases[] = {
      {"AchievementIcons[bolt_1_UN]", "AchievementIcons", "bolt_1_UN"},
      {"Managers/GameManager.prefab", "Managers/GameManager.prefab", ""},
      {"Sheet[]", "Sheet[]", ""},
      {"[x]", "[x]", ""},
      {"A[b]c", "A[b]c", ""},
      {"A[b[c]", "A[b", "c"},
  };
  for (const auto& c : cases) {
    auto k = engine::AssetKey::Parse(c.key);
    EXPECT_EQ(k.address, c.address) << c.key;
    EXPECT_EQ(k.subName, c.sub) << c.key;
  }
}

// A plain TEST, not the fixture, so no engine exists. With no loop to finish the load later, the
// task has to come back already done and failed.
TEST(AssetsWithoutEngine, FailAtOnceInsteadOfAborting) {
  ASSERT_FALSE(engine::Engine::HasCurrent());
  engine::LogCapture log;
  auto load = engine::Assets::LoadAssetAsync<TestRumble>("ControllerRumble/HeroLandRumble.asset");
  ASSERT_TRUE(load.IsDone());
  EXPECT_FALSE(load.Get().Succeeded());
  EXPECT_FALSE(engine::Assets::IsInitialized());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no engine is running"));
}

TEST_F(AssetsByAddress, InstantiatesATemplateByAddressThroughTheLoop) {
  auto init = engine::Assets::Initialize();
  ASSERT_TRUE(RunUntilDone(init));
  EXPECT_TRUE(engine::Assets::IsInitialized());

  // The catalogue is already loaded at this point, so the unfinished task below shows that the
  // instantiation itself waits for a later frame.
  auto task = engine::Assets::InstantiateAsync("Managers/InputManager.prefab");
  EXPECT_FALSE(task.IsDone()) << "a load completes on a later frame";
  ASSERT_TRUE(RunUntilDone(task));
  engine::GameObject* instance = task.Get().get();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->name, "InputManager");
  auto* probe = instance->GetComponent<AssetProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->awoken);
  EXPECT_EQ(probe->level, 4);
}

// As the start-up sequence does it: awaited from a coroutine, several together.
engine::Task<int> StartManagers() {
  // Nothing has called Initialize, so this first load also brings in the catalogue. The next two
  // start only after it has finished.
  engine::Ref<engine::GameObject> input = co_await engine::Assets::InstantiateAsync("Managers/InputManager.prefab");
  std::vector<engine::Task<engine::Ref<engine::GameObject>>> more;
  more.push_back(engine::Assets::InstantiateAsync("Managers/InputManager.prefab"));
  more.push_back(engine::Assets::InstantiateAsync(std::string("Managers/") + "Missing.prefab"));
  // One of the two addresses is not in the catalogue. It must come back as an empty reference and
  // not end the wait or throw.
  std::vector<engine::Ref<engine::GameObject>> all = co_await engine::WhenAll(std::move(more));
  // Counts the instances that arrived: 1 for the first, 1 for the second and 0 for the missing
  // one, so 2.
  co_return (input ? 1 : 0) + (all[0] ? 1 : 0) + (all[1] ? 1 : 0);
}

TEST_F(AssetsByAddress, AwaitsInstantiationsFromACoroutine) {
  auto task = StartManagers();
  ASSERT_TRUE(RunUntilDone(task));
  EXPECT_EQ(task.Get(), 2);
}

TEST_F(AssetsByAddress, UnknownOrBrokenAddressesFailWithTheirNameInTheLog) {
  engine::LogCapture log;
  // Not initialised on purpose: the first load starts it.
  auto instance = engine::Assets::InstantiateAsync("Managers/Missing.prefab");
  auto rumble = engine::Assets::LoadAssetAsync<TestRumble>("ControllerRumble/Nope.asset");
  auto broken = engine::Assets::LoadAssetAsync<TestRumble>("Broken");
  // This address exists but is a data asset, not a template, so there is nothing to instantiate.
  auto wrongKind = engine::Assets::InstantiateAsync("ControllerRumble/HeroLandRumble.asset");
  // The file holds a TestRumble; the failure text must name the type that was found.
  auto wrongType = engine::Assets::LoadAssetAsync<TestGlyphs>("ControllerRumble/HeroLandRumble.asset");
  // All five loads are started before any frame runs, so they also share the catalogue load that
  // the first one begins.
  ASSERT_TRUE(RunUntilDone(instance) && RunUntilDone(rumble) && RunUntilDone(broken) && RunUntilDone(wrongKind) &&
              RunUntilDone(wrongType));
  EXPECT_FALSE(instance.IsFailed()) << "failures are results, not exceptions";
  EXPECT_EQ(instance.Get().get(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Managers/Missing.prefab'"));

  EXPECT_FALSE(rumble.Get().Succeeded());
  EXPECT_NE(rumble.Get().description.find("ControllerRumble/Nope.asset"), std::string::npos);
  EXPECT_FALSE(broken.Get().Succeeded());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "rumble/missing.json"));
  EXPECT_EQ(wrongKind.Get().get(), nullptr);
  EXPECT_FALSE(wrongType.Get().Succeeded());
  EXPECT_NE(wrongType.Get().description.find("TestRumble"), std::string::npos);
}

TEST_F(AssetsByAddress, LoadsDataAssetsAndAtlasSpritesAndSharesThem) {
  auto rumble = engine::Assets::LoadAssetAsync<TestRumble>("ControllerRumble/HeroLandRumble.asset");
  auto icon = engine::Assets::LoadAssetAsync<TestSprite>("AchievementIcons[bolt_1_UN]");
  auto missingIcon = engine::Assets::LoadAssetAsync<TestSprite>("AchievementIcons[missing]");
  ASSERT_TRUE(RunUntilDone(rumble) && RunUntilDone(icon) && RunUntilDone(missingIcon));
  ASSERT_TRUE(rumble.Get().Succeeded());
  EXPECT_FLOAT_EQ(rumble.Get().asset->bigMotorAmount, 0.5f);
  // The name is the file's, HeroLand, not the address's HeroLandRumble.
  EXPECT_EQ(rumble.Get().asset->name(), "HeroLand");
  ASSERT_TRUE(icon.Get().Succeeded());
  EXPECT_EQ(icon.Get().asset->sheet, "AchievementIcons");
  EXPECT_EQ(icon.Get().asset->name, "bolt_1_UN");
  EXPECT_FALSE(missingIcon.Get().Succeeded());

  // The first task still holds its result, so the same pointer must come back and not a second
  // copy.
  auto again = engine::Assets::LoadAssetAsync<TestRumble>("ControllerRumble/HeroLandRumble.asset");
  ASSERT_TRUE(RunUntilDone(again));
  EXPECT_EQ(again.Get().asset, rumble.Get().asset) << "a held asset is loaded once";
}

// Three rows carry the label, but the third is a TestRumble and is skipped, leaving two. The
// callback's order is checked, so it must follow the catalogue and not whichever file finishes
// first.
TEST_F(AssetsByAddress, LoadsByLabelInCatalogueOrderSkippingOtherTypes) {
  std::vector<std::string> arrived;
  auto task = engine::Assets::LoadAssetsAsync<TestGlyphs>(
      "ControllerGlyphs", [&](const std::shared_ptr<TestGlyphs>& g) { arrived.push_back(g->guid); });
  ASSERT_TRUE(RunUntilDone(task));
  EXPECT_EQ(arrived, (std::vector<std::string>{"xbox", "keyboard"}));
  EXPECT_EQ(task.Get().size(), 2u);

  engine::LogCapture log;
  // An unknown label is not a failed task: it completes with an empty list and an error naming the
  // label.
  auto none = engine::Assets::LoadAssetsAsync<TestGlyphs>("NoSuchLabel");
  ASSERT_TRUE(RunUntilDone(none));
  EXPECT_TRUE(none.Get().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'NoSuchLabel'"));
}

TEST_F(AssetsByAddress, AMissingCatalogueLeavesNoAddressesButCompletes) {
  // Removed before Initialize, which is when the catalogue is read; SetUp has already written it.
  std::filesystem::remove(dir_ / "assets/catalogue.json");
  engine::LogCapture log;
  auto init = engine::Assets::Initialize();
  ASSERT_TRUE(RunUntilDone(init));
  EXPECT_FALSE(init.IsFailed());
  EXPECT_TRUE(engine::Assets::Catalogue().entries().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "assets/catalogue.json"));
}

}  // namespace assetstest
