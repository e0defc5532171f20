// The credits scene in the whole game, headless, on game time: the show's timeline, the grid of
// bot slots with its counter, and the bot lines walking the levels.
#include "ui/CreditsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "flow/Managers/AudioManager.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"
#include "level/CreditsBot.h"
#include "level/Props/Hazards/Drone.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Credits = "scenes/Credits.json";

// A record of a level by its numbers (the build holds only a few of the 30 levels).
LevelSaveData Record(int world, int level, std::vector<int> bots) {
  LevelSaveData record(-1);
  record.WORLD = world;
  record.LEVEL = level;
  record.DEATHS = 0;
  record.ROBOT_IDS = std::move(bots);
  return record;
}

// The bots of a level given as the bits of a number: bit b set holds bot b.
std::vector<int> BotsOf(int pattern) {
  std::vector<int> bots;
  for (int b = 0; b < Constants::BOTS_PER_LEVEL; ++b) {
    if (pattern & (1 << b)) bots.push_back(b);
  }
  return bots;
}

class CreditsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.StartNewGame(0)); }

  // The save's 30 level records, each from the function, then the credits, settled.
  template <class F>
  void StartCredits(F recordOf) {
    GameSaveData& save = *game.game()->GameData();
    save.LEVEL_RECORDS.clear();
    for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
      for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
        save.LEVEL_RECORDS.push_back(recordOf(world, level));
      }
    }
    // The show's clock starts with the scene, before its fade in has ended.
    game.game()->LoadLevel(SceneReference(std::string(k_Credits)), 0.0f);
    ASSERT_TRUE(game.RunUntil([this] {
      credits = engine::World::FindObjectOfType<CreditsController>();
      return credits != nullptr;
    }, 600));
    startedAt = Now();
  }
  double Now() { return game.engine().time().time; }
  double ShowTime() { return Now() - startedAt; }
  void RunUntilShowTime(double seconds) {
    while (ShowTime() < seconds - 1e-6) game.Frame();
  }
  std::string Counter() { return credits->botCountText->text(); }
  // The shown figures of a line, as the bits of their bot indices.
  int LinePattern(int line) {
    int pattern = 0;
    for (int b = 0; b < Constants::BOTS_PER_LEVEL; ++b) {
      const CreditsBot* figure = credits->walkingBots[static_cast<std::size_t>(line * 8 + b)].get();
      if (figure && figure->gameObject().activeSelf()) pattern |= 1 << b;
    }
    return pattern;
  }

  // Frames of 1/30 s: the show is long, and its steps are all far longer than a frame.
  testsupport::GameHarness game{[] {
    testsupport::GameHarness::Options options;
    options.frameSeconds = 1.0 / 30.0;
    return options;
  }()};
  CreditsController* credits = nullptr;
  double startedAt = 0.0;
};

TEST(CreditsBotCountText, IsZeroPaddedToThreeDigitsOverTheTotal) {
  EXPECT_EQ(CreditsController::BotCountText(0), "000 / 240");
  EXPECT_EQ(CreditsController::BotCountText(7), "007 / 240");
  EXPECT_EQ(CreditsController::BotCountText(42), "042 / 240");
  EXPECT_EQ(CreditsController::BotCountText(240), "240 / 240");
}

TEST_F(CreditsControllerTest, EveryBotLightsItsSlotBeforeTheScrollEndsAndTheShowEndsAtTheTitle) {
  StartCredits([](int world, int level) {
    LevelSaveData record = Record(world, level, {0, 1, 2, 3, 4, 5, 6, 7});
    record.DEATHS = world;  // 6 levels of each world: 6 x (1 + 2 + 3 + 4 + 5)
    return record;
  });
  ASSERT_EQ(credits->collectedBots.size(), 240u);
  EXPECT_EQ(Counter(), "000 / 240");
  EXPECT_EQ(credits->deathsCountText->text(), "90");
  AudioManager& audio = *AudioManager::instance;
  EXPECT_EQ(audio.currentMusic, "event:/Music/Credits");
  EXPECT_EQ(audio.GetMusicLoop(), 0.0f);
  engine::CanvasGroup& thanks = *credits->thankYouCanvasGroup;
  EXPECT_EQ(thanks.alpha, 0.0f);

  RunUntilShowTime(3.9);
  EXPECT_EQ(Counter(), "000 / 240") << "nothing lights before 4 s";
  RunUntilShowTime(4.1);
  EXPECT_EQ(Counter(), "001 / 240");
  EXPECT_EQ(credits->collectedBots[0]->color, Constants::ColorBotGreen);
  EXPECT_EQ(credits->collectedBots[0]->sprite.path, credits->botIconOn.path);
  EXPECT_NE(credits->collectedBots[1]->color, Constants::ColorBotGreen);

  RunUntilShowTime(50.0);
  EXPECT_NE(Counter(), "240 / 240") << "47 s of slots after the first 4 s";
  RunUntilShowTime(53.0);
  EXPECT_EQ(Counter(), "240 / 240");
  for (const auto& slot : credits->collectedBots) EXPECT_EQ(slot->color, Constants::ColorBotGreen);

  // The scroll ends at 60 s: the music section goes up and the panel starts to fade in.
  RunUntilShowTime(59.9);
  EXPECT_EQ(audio.GetMusicLoop(), 0.0f);
  EXPECT_EQ(thanks.alpha, 0.0f);
  EXPECT_LT(credits->scrollingContainer->anchoredPosition.y, 0.0f);
  RunUntilShowTime(60.2);
  EXPECT_EQ(audio.GetMusicLoop(), 1.0f);
  EXPECT_EQ(credits->scrollingContainer->anchoredPosition.y, 0.0f);
  RunUntilShowTime(62.0);
  EXPECT_GT(thanks.alpha, 0.0f);
  EXPECT_LT(thanks.alpha, 1.0f);
  RunUntilShowTime(64.2);
  EXPECT_EQ(thanks.alpha, 1.0f);

  // Then 12 s of thanks, and the way back to the title with the music fading.
  const auto changes = game.game()->sceneChangeCount();
  RunUntilShowTime(75.9);
  EXPECT_EQ(game.game()->sceneChangeCount(), changes);
  EXPECT_TRUE(credits->enabled());
  RunUntilShowTime(76.1);
  EXPECT_EQ(game.game()->sceneChangeCount(), changes + 1) << "the return to the title began at 76 s";
  EXPECT_FALSE(credits->enabled());
  EXPECT_EQ(audio.currentMusic, "");
  const std::string title = game.game()->startScreenScene.scenePath;
  ASSERT_TRUE(game.RunUntil([&] { return game.SettledIn(title); }, 60 * 8)) << "never reached the title";
  EXPECT_GT(ShowTime(), 80.9) << "the return fades out over 5 s";
  EXPECT_EQ(game.game()->GameData(), nullptr) << "the save is put away";
}

TEST_F(CreditsControllerTest, WithNoBotsNoSlotLightsAndEveryLineWalksEmpty) {
  StartCredits([](int world, int level) { return Record(world, level, {}); });
  EXPECT_TRUE(credits->collectedBots.empty());
  ASSERT_EQ(credits->walkingBots.size(), 24u);
  bool anyShown = false;
  while (ShowTime() < 61.0) {
    for (int line = 0; line < 3; ++line) anyShown = anyShown || LinePattern(line) != 0;
    game.Frame();
  }
  EXPECT_FALSE(anyShown);
  EXPECT_EQ(Counter(), "000 / 240");
  EXPECT_EQ(credits->deathsCountText->text(), "0");
}

TEST_F(CreditsControllerTest, TheLinesWalkEachOfTheThirtyLevelsOnceInOrder) {
  // Level n (0..29) holds the bots of the bits of n + 1: every level shows a figure set of its own.
  StartCredits([](int world, int level) {
    return Record(world, level, BotsOf((world - 1) * Constants::LEVELS_PER_WORLD + level));
  });
  std::vector<int> shown;
  int last[3] = {-1, -1, -1};
  while (ShowTime() < 70.0) {
    for (int line = 0; line < 3; ++line) {
      const int pattern = LinePattern(line);
      if (pattern != last[line]) {
        shown.push_back(pattern);
        last[line] = pattern;
      }
    }
    game.Frame();
  }
  std::vector<int> expected;
  for (int n = 1; n <= Constants::TOTAL_LEVELS; ++n) expected.push_back(n);
  expected.insert(expected.end(), {0, 0, 0});  // the refills past the tenth passes name no level
  EXPECT_EQ(shown, expected);

  // Each figure draws above the one before it, and walks behind its line (the first five of
  // line 0 have been placed: its levels' numbers use the lowest five bits).
  for (int b = 0; b < 5; ++b) {
    const CreditsBot* figure = credits->walkingBots[static_cast<std::size_t>(b)].get();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->sortingGroup);
    EXPECT_EQ(figure->sortingGroup->sortingOrder(), b + 4);
    const float x = figure->transform().localPosition().x;
    EXPECT_GE(x, -(b + 1) * 5.0f - 1.0f);
    EXPECT_LE(x, -(b + 1) * 5.0f + 1.0f);
  }
}

TEST_F(CreditsControllerTest, TheHeroWalksTheBottomAndTheDroneCrossesLate) {
  StartCredits([](int world, int level) { return Record(world, level, {}); });
  engine::Transform& hero = credits->heroRenderer->transform();
  engine::Transform& drone = credits->scanitMekra->transform();
  const float start = hero.position().x;
  const float droneStart = drone.position().x;
  RunUntilShowTime(9.0);
  EXPECT_GT(hero.position().x, start);
  EXPECT_GT(hero.localScale().x, 0.0f) << "facing right on the first leg";
  RunUntilShowTime(19.0);
  EXPECT_LT(hero.localScale().x, 0.0f) << "turned at the right edge";
  RunUntilShowTime(69.9);
  EXPECT_EQ(drone.position().x, droneStart) << "the drone waits for 70 s";
  RunUntilShowTime(75.0);
  EXPECT_GT(drone.position().x, droneStart);
}

TEST(CreditsWithoutASave, RunAnEmptyShowAndSaySo) {
  // A debug start can reach the credits with no slot loaded.
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  ASSERT_EQ(game.game()->GameData(), nullptr);
  engine::LogCapture log;
  game.game()->LoadLevel(SceneReference(std::string(k_Credits)), 0.0f);
  CreditsController* credits = nullptr;
  ASSERT_TRUE(game.RunUntil([&] {
    credits = engine::World::FindObjectOfType<CreditsController>();
    return credits != nullptr;
  }, 600));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no save is loaded"));
  game.RunFor(8.0);
  EXPECT_TRUE(credits->collectedBots.empty());
  EXPECT_EQ(credits->botCountText->text(), "000 / 240");
  EXPECT_EQ(credits->deathsCountText->text(), "0");
}

TEST_F(CreditsControllerTest, TheHeroFigureWearsTheCurrentSkinWithTheMekraHoverOnlyForItsSkin) {
  game.game()->hero->SetSkin(DefinedSkins::ID::TwinItMekra);
  StartCredits([](int world, int level) { return Record(world, level, {}); });
  ASSERT_NE(credits->heroRenderer->skeleton(), nullptr);
  EXPECT_EQ(credits->heroRenderer->skeleton()->skinName(), "TwinItMekra");
  EXPECT_TRUE(credits->mekraSkinHoverEffect->activeSelf());
}

TEST_F(CreditsControllerTest, WithTheDefaultSkinTheMekraHoverStaysHidden) {
  StartCredits([](int world, int level) { return Record(world, level, {}); });
  EXPECT_EQ(credits->heroRenderer->skeleton()->skinName(), "Normal");
  EXPECT_FALSE(credits->mekraSkinHoverEffect->activeSelf());
}

}  // namespace
