/*
 * Checks that sprites asked for by address arrive from the asset system with the right cut, scale
 * and texture, and that keys naming no sprite fail with a telling error. The fixture writes a
 * catalogue, atlas files and PNG headers into a content folder of its own, then starts an engine.
 * Its Load helper starts an asynchronous load and runs frames until the task is done. The last
 * test follows a loaded sprite on through an Image and the UI system to the texture coordinates of
 * the drawn vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/TestDirectory.h"
#include "tests/support/ScopedGlobals.h"
#include "tests/support/PngHeaderBytes.h"

namespace {

// "Gone" has a row here but SetUp writes no picture for it, so the key is found and the file is
// not. "Damaged" leads to an atlas without a "texture" entry.
constexpr const char* k_Catalogue = R"({"assets": [
  {"address": "Sheet", "path": "sprites/sheet.json", "type": "SpriteAtlas"},
  {"address": "Damaged", "path": "sprites/damaged.json", "type": "SpriteAtlas"},
  {"address": "Box", "path": "sprites/box.png", "type": "Sprite"},
  {"address": "Gone", "path": "sprites/gone.png", "type": "Sprite"}
]})";

// A 64 x 32 picture cut in two, with rows that must be left out.
constexpr const char* k_Sheet = R"({"texture": "sprites/sheet.png", "pixelsPerUnit": 50, "sprites": {
  "left": {"rect": [0, 0, 32, 32]},
  "right": {"rect": {"x": 32, "y": 0, "width": 32, "height": 32}, "pivot": [0.5, 0], "borderLeft": 4,
            "pixelsPerUnit": 200},
  "outside": {"rect": [48, 0, 32, 32]},
  "empty": {"rect": [0, 0, 0, 32]},
  "norect": {"pivot": [0, 0]}
}})";

// A content folder of its own with the catalogue and the pictures (headless, only their PNG
// headers are read).
class SpritesByAddress : public ::testing::Test {
 protected:
  // The engine is made last, when the screen size, the content folder and the files are all in
  // place.
  void SetUp() override {
    screen_.emplace();  // a test sets its own
    dir_ = testsupport::MakeTestDirectory("velmora-sprite-assets");
    content_.emplace(dir_.string());
    Write("assets/catalogue.json", k_Catalogue);
    Write("sprites/sheet.json", k_Sheet);
    Write("sprites/damaged.json", R"({"sprites": {"a": {"rect": [0, 0, 1, 1]}}})");
    WritePngHeader("sprites/sheet.png", 64, 32);
    WritePngHeader("sprites/box.png", 40, 20);
    engine_ = std::make_unique<engine::Engine>();
  }
  // Resets by hand because members would otherwise be destroyed in reverse order of declaration,
  // leaving the engine until last. Here it goes while its content folder and screen size still
  // stand, and the folder is deleted after that.
  void TearDown() override {
    engine_.reset();
    screen_.reset();
    content_.reset();
    std::filesystem::remove_all(dir_);
  }
  // A failed ASSERT leaves only this helper, so SetUp would carry on with its next line.
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    ASSERT_TRUE(engine::Files::WriteAtomic((dir_ / relative).string(), text));
  }
  void WritePngHeader(const std::string& relative, unsigned w, unsigned h) {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    // Binary mode matters: a PNG signature holds line-end bytes, which text mode may rewrite on
    // some platforms.
    std::ofstream out(dir_ / relative, std::ios::binary);
    out << testsupport::PngHeaderBytes(w, h);
  }
  // Gives up after 5000 frames, at least five seconds of sleeping, so a load that never ends fails
  // the test instead of hanging it.
  engine::AssetLoadResult<engine::Sprite> Load(const std::string& key) {
    auto task = engine::Assets::LoadAssetAsync<engine::Sprite>(key);
    // The catalogue is read on a worker thread: frames are spaced a little for it.
    for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
      engine_->Frame(1.0 / 60);
      if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(task.IsDone()) << key;
    // An unfinished task is never asked for its result; the caller gets a default-made one.
    return task.IsDone() ? task.Get() : engine::AssetLoadResult<engine::Sprite>{};
  }

  std::unique_ptr<engine::Engine> engine_;
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::optional<testsupport::ScopedScreenSize> screen_;
  std::filesystem::path dir_;
};

// "right" gives its rect as an object and sets its own values, "left" gives an array and relies on
// the defaults, and "Box" has no atlas at all.
TEST_F(SpritesByAddress, AnAtlasKeyGivesThatSpriteCutFromTheAtlasTexture) {
  auto right = Load("Sheet[right]");
  ASSERT_TRUE(right.Succeeded()) << right.description;
  EXPECT_EQ(right.asset->path, "sprites/sheet.png");
  EXPECT_EQ(right.asset->name, "right");
  // 32 + 32 = 64 ends exactly on the texture's right edge, which still counts as inside.
  EXPECT_EQ(right.asset->rect, (engine::Rect{32, 0, 32, 32}));
  EXPECT_EQ(right.asset->pivot, (engine::Vector2{0.5f, 0.0f}));
  EXPECT_FLOAT_EQ(right.asset->borderLeft, 4.0f);
  EXPECT_FLOAT_EQ(right.asset->pixelsPerUnit, 200.0f) << "a sprite's own scale wins over the atlas's";

  auto left = Load("Sheet[left]");
  ASSERT_TRUE(left.Succeeded());
  // "left" names no pivot, so it gets the centre; its 50 pixels per unit come from the atlas.
  EXPECT_EQ(left.asset->pivot, (engine::Vector2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(left.asset->pixelsPerUnit, 50.0f);
  EXPECT_EQ(Load("Sheet[left]").asset, left.asset) << "a held sprite is shared, not read again";

  auto box = Load("Box");
  ASSERT_TRUE(box.Succeeded());
  EXPECT_EQ(box.asset->path, "sprites/box.png");
  // The name comes from the file, not from the address, which is "Box" with a capital.
  EXPECT_EQ(box.asset->name, "box");
  EXPECT_EQ(box.asset->rect, (engine::Rect{0, 0, 40, 20})) << "a whole picture measures its file";
}

TEST_F(SpritesByAddress, KeysThatNameNoSpriteFailWithAnErrorNamingWhatWasWrong) {
  struct Case {
    const char* key;
    const char* logged;
  };
  // "outside" ends at 48 + 32 = 80 in a 64 pixel wide texture, "empty" is 0 wide and "norect" has
  // no rect. All three are left out when the atlas is parsed, so asking for them reads the same as
  // asking for a name that was never there.
  const Case cases[] = {
      {"Sheet", "ask for one of its sprites"},
      {"Sheet[missing]", "has no sprite named 'missing'"},
      {"Sheet[outside]", "has no sprite named 'outside'"},
      {"Sheet[empty]", "has no sprite named 'empty'"},
      {"Sheet[norect]", "has no sprite named 'norect'"},
      {"Damaged[a]", "has no \"texture\" path"},
      {"Box[part]", "names a part of a single picture"},
      {"Gone", "is missing or not a PNG"},
  };
  for (const Case& c : cases) {
    // A new capture for each key, so an error logged for an earlier one cannot satisfy this check.
    engine::LogCapture log;
    auto result = Load(c.key);
    EXPECT_FALSE(result.Succeeded()) << c.key;
    EXPECT_EQ(result.status, engine::AssetLoadResult<engine::Sprite>::Status::Failed) << c.key;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.key;
  }
  // Parsing names the rows it leaves out, and keeps the others.
  engine::LogCapture log;
  auto atlas = engine::SpriteAtlas::Load("sprites/sheet.json");
  ASSERT_TRUE(atlas.has_value());
  // Of the five rows, "left" and "right" remain.
  EXPECT_EQ(atlas->sprites().size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sprites/outside has a rect outside its texture"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sprites/norect has no rect"));
  EXPECT_FALSE(engine::SpriteAtlas::Parse("{\"texture\": ", "broken.json").has_value());
}

TEST_F(SpritesByAddress, AnImageDrawsALoadedAtlasSpriteFromItsPlaceInTheTexture) {
  engine::Screen::SetSize(1920, 1080);
  auto& ui = engine::UISystem::Install(*engine_);
  engine::GameObject* canvas = engine::World::CreateGameObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* icon = engine::World::CreateGameObject("Icon", canvas);
  icon->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
  auto* image = icon->AddComponent<engine::Image>();

  auto right = Load("Sheet[right]");
  ASSERT_TRUE(right.Succeeded());
  image->sprite = *right.asset;
  // 32 / 200 = 0.16 units, which the image counts as 16, so one unit is 100 here. The 100 x 100
  // sizeDelta above has no say in it.
  EXPECT_EQ(image->NativeSize(), (engine::Vector2{16, 16})) << "32 pixels at 200 pixels per unit";
  engine_->Frame(1.0 / 60);
  const auto& items = ui.drawItems();
  auto it = std::find_if(items.begin(), items.end(), [](const engine::UIDrawItem& i) { return i.objectName == "Icon"; });
  ASSERT_NE(it, items.end());
  EXPECT_EQ(it->texture, "sprites/sheet.png");
  // Each starts at the far end of the 0 to 1 range, so the first vertex already replaces it or
  // equals it.
  float u0 = 1.0f, u1 = 0.0f;
  for (const auto& v : it->vertices) {
    u0 = std::min(u0, v.uv.x);
    u1 = std::max(u1, v.uv.x);
  }
  // The cut starts at 32 / 64 = 0.5 and ends at 64 / 64 = 1. Drawing the whole texture would give
  // 0 here.
  EXPECT_FLOAT_EQ(u0, 0.5f);
  EXPECT_FLOAT_EQ(u1, 1.0f);
}

}  // namespace
