/*
 * Checks when the two scene loaders ask the level manager for a scene change, and when they hold
 * back. Each test first swaps in a small build list, then builds a level and compares the
 * manager's change count with a value read beforehand. The volume loader must have a scene from
 * that list to be armed and reacts to the hero alone, once; the enable loader asks again at each
 * enable. Refused loaders are recognised by their logged error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/LogCapture.h"
#include "level/Triggers/LoadSceneOnEnable.h"
#include "level/Triggers/TriggerLoadLevel.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

constexpr const char* k_Known = "scenes/01.02 Next.json";

// A build list holding the scene the loaders name; the real one comes back afterwards.
struct BuildList {
  std::vector<std::string> saved;
  // The old paths are copied out before SetScenes replaces them. Tests declare this ahead of their
  // level, so the level is torn down first and the list is restored last.
  BuildList() {
    for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i)
      saved.push_back(engine::BuildSettings::ScenePath(i));
    engine::BuildSettings::SetScenes({"scenes/01.01 Here.json", k_Known});
  }
  ~BuildList() { engine::BuildSettings::SetScenes(saved); }
};

// The path and the layer are set inside the batch, so the loader is complete when the batch ends.
// Callers read armed() straight after this returns, without running a frame.
TriggerLoadLevel* MakeLoader(LevelScene& level, const std::string& scene) {
  engine::Engine::Current().objects().BeginBatch();
  engine::BoxCollider2D* box = level.scene.Box("loader", {10.0f, 0.0f}, {2.0f, 2.0f}, true);
  box->gameObject().SetLayer(Constants::TRIGGER_LAYER);
  auto* loader = box->gameObject().AddComponent<TriggerLoadLevel>();
  loader->sceneToLoad.SetScenePath(scene);
  engine::Engine::Current().objects().EndBatch();
  return loader;
}

// A null logged means that no message is checked for that case.
struct ArmCase {
  const char* scene;
  bool armed;
  const char* logged;
};

TEST(TriggerLoadLevelTest, OnlyALoaderWithASceneInTheBuildIsArmed) {
  BuildList build;
  const ArmCase cases[] = {
      {"", false, "Level Exit has no scene defined!"},
      {"scenes/99.99 Nowhere.json", false, "is not in the build"},
      {k_Known, true, nullptr},
  };
  for (const ArmCase& c : cases) {
    LevelScene level({-10.0f, 0.0f});
    engine::LogCapture log;
    // A Ref is used in place of a raw pointer because the armed case loses its loader along with
    // the scene.
    engine::Ref<TriggerLoadLevel> loader(MakeLoader(level, c.scene));
    EXPECT_EQ(loader->armed(), c.armed) << c.scene;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.scene;
    }

    // An unarmed loader leaves the hero free to walk on: no load, gravity kept.
    const std::uint64_t changes = level.manager->sceneChangeCount();
    level.MoveHero({10.0f, 0.0f});
    level.Frames(2);
    EXPECT_EQ(level.manager->sceneChangeCount() - changes, c.armed ? 1u : 0u) << c.scene;
    // An armed loader's scene is gone with the load; an unarmed one stays and never flags.
    if (!c.armed) {
      ASSERT_TRUE(loader);
      EXPECT_FALSE(loader->loadFlag);
    }
    // Gravity ends up off only for the armed loader, which holds the hero while the scene changes.
    EXPECT_EQ(level.hero->gravityEnabled(), !c.armed);
  }
}

TEST(TriggerLoadLevelTest, TwoEntriesInOneFrameLoadOnce) {
  BuildList build;
  LevelScene level({-10.0f, 0.0f});
  TriggerLoadLevel* loader = MakeLoader(level, k_Known);
  level.Frames(1);
  const std::uint64_t changes = level.manager->sceneChangeCount();
  // Calling the handler directly puts both entries in one frame. The second call must see that a
  // load has already been asked for, so the count rises by 1 and not 2.
  loader->OnTriggerEnter(*level.heroObject);
  loader->OnTriggerEnter(*level.heroObject);
  EXPECT_EQ(level.manager->sceneChangeCount() - changes, 1u);

  engine::GameObject* stranger = level.scene.Object("crate", {0, 0});
  TriggerLoadLevel* other = MakeLoader(level, k_Known);
  other->OnTriggerEnter(*stranger);
  EXPECT_FALSE(other->loadFlag) << "only the player's collider loads";
}

TEST(LoadSceneOnEnableTest, LoadsEveryTimeItIsEnabledWhenItHasAScene) {
  BuildList build;
  LevelScene level;
  engine::Engine::Current().objects().BeginBatch();
  engine::GameObject* object = level.scene.Object("onEnable", {0, 0});
  // The object is inactive before the component is added, so nothing is enabled until the path is
  // set and the starting count has been read.
  object->SetActive(false);
  auto* loader = object->AddComponent<LoadSceneOnEnable>();
  loader->sceneToLoad.SetScenePath(k_Known);
  engine::Engine::Current().objects().EndBatch();
  const std::uint64_t changes = level.manager->sceneChangeCount();
  // Activating the object is the first enable, and switching the component off and on is the
  // second, which gives the 2 changes expected below.
  object->SetActive(true);
  loader->SetEnabled(false);
  loader->SetEnabled(true);
  EXPECT_EQ(level.manager->sceneChangeCount() - changes, 2u);

  engine::GameObject* empty = level.scene.Object("noScene", {0, 0});
  empty->SetActive(false);
  auto* inert = empty->AddComponent<LoadSceneOnEnable>();
  engine::LogCapture log;
  empty->SetActive(true);
  // The count is still measured from the first loader's start, so staying at 2 means the loader
  // without a scene added nothing.
  EXPECT_EQ(level.manager->sceneChangeCount() - changes, 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadSceneOnEnable has no scene"));
  EXPECT_FALSE(inert->armed());
}

}  // namespace
