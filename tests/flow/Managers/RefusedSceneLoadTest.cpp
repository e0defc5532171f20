// A scene change whose scene cannot be entered leaves the player where they were, able to play:
// the fade comes back in, the controls and the HUD are as they were before the fade out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "foundation/Util/SceneReference.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedGlobals.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* k_Level = "scenes/01.01 Assembly Line.json";
constexpr const char* k_Missing = "scenes/99.99 Nowhere.json";

// Copies the current build list path by path and appends the extra one, so the scenes already
// listed keep their build indices and the extra path gets the old scene count as its index.
std::vector<std::string> BuildListWith(const char* extra) {
  std::vector<std::string> scenes;
  for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) scenes.push_back(engine::BuildSettings::ScenePath(i));
  scenes.emplace_back(extra);
  return scenes;
}

TEST(RefusedSceneLoadTest, ASceneThatCannotBeEnteredLeavesThePlayerInTheLevelWithControlsAndScreenBack) {
  engine::LogCapture log;
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  game.game()->SaveManager.NewGame(0);
  ASSERT_TRUE(game.LoadAndSettle(k_Level));
  ASSERT_TRUE(game.MapsEnabled(InputConsts::Category::Default));
  // Lists a path with no scene behind it. The list is built from the current one only after the
  // level has settled, and it stays in place until the test ends.
  testsupport::ScopedBuildList list(BuildListWith(k_Missing));

  game.game()->LoadLevel(SceneReference(k_Missing), 0.2f);
  // 0.1 s falls inside the 0.2 s fade out. The 1.5 s further on cover the rest of the fade, the
  // refused load and the fade back in.
  game.RunFor(0.1);
  EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::Default)) << "controls are off during the fade out";
  game.RunFor(1.5);

  EXPECT_TRUE(game.InScene(k_Level));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds no scene"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not be entered"));
  EXPECT_TRUE(game.MapsEnabled(InputConsts::Category::Default));
  // Restoring means the state before the fade, with Default on and UI off, so switching every map
  // on would fail here.
  EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::UI));
  auto* fade = game.ui()->fadeScreenObject()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
  EXPECT_EQ(game.game()->GameState, GameState::InLevel);
}

}  // namespace
