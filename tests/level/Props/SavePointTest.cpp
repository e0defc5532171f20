/*
 * Moves a hero into a checkpoint tube and a level exit and checks what each records, plays and
 * does with the robots that follow. CheckpointScene wires a level controller, both props and
 * optional bots together, and logs the controller's checkpoint event as index and already reached.
 * FreeAllBots has to run before a touch if followers are wanted, and Leave has to come between two
 * touches of one prop so that the second is a new contact. A tube banks the followers; the exit,
 * once opened by its switch, keeps them beside it and starts the move to the next level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "flow/Managers/LevelManager.h"
#include "level/CollectableRobot.h"
#include "level/Props/SavePoint.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

// The three places lie 20 units apart, so standing at one touches neither of the others.
constexpr engine::Vector2 k_Start{0.0f, 1.0f};
constexpr engine::Vector2 k_TubeAt{20.0f, 0.0f};
constexpr engine::Vector2 k_ExitAt{40.0f, 0.0f};

// A level controller with a tube (checkpoint 1) and the exit (checkpoint 2) placed from their
// templates, bots to free on the way, and a stand-in hook tip.
struct CheckpointScene {
  LevelScene level{k_Start};
  LevelManager* levelManager = nullptr;
  SavePoint* tube = nullptr;
  SavePoint* exit = nullptr;
  std::vector<CollectableRobot*> bots;
  engine::GameObject* tip = nullptr;
  std::vector<std::pair<int, bool>> reached;

  explicit CheckpointScene(int botCount = 0) {
    engine::GameObject* controller = level.scene.Object("LevelManager", {0, 0});
    levelManager = controller->AddComponent<LevelManager>();
    level.manager->LevelManager = levelManager;
    tube = level.Place("templates/Level/Checkpoint.json", k_TubeAt)->GetComponent<SavePoint>();
    tube->checkpoint.index = 1;
    exit = level.Place("templates/Level/Exit.json", k_ExitAt)->GetComponent<SavePoint>();
    exit->checkpoint.index = 2;
    for (int i = 0; i < botCount; ++i) {
      engine::GameObject* bot =
          level.Place("templates/Level/Bot.json", {-4.0f - 2.0f * static_cast<float>(i), 3.0f});
      bots.push_back(bot->GetComponent<CollectableRobot>());
      bots.back()->INDEX = i;
    }
    engine::BoxCollider2D* box = level.scene.Box("tip", {-50.0f, 50.0f}, {0.3f, 0.3f});
    box->gameObject().SetLayer(Constants::GRAPPLEHOOK_LAYER);
    box->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(
        engine::Rigidbody2D::BodyType::Kinematic);
    box->Refresh();
    tip = &box->gameObject();
    levelManager->OnCheckpointReached.Subscribe(
        [this](int index, bool already) { reached.emplace_back(index, already); });
    // No checkpoint is held at the start, so the first touch of either prop is reported as new.
    level.manager->CHECKPOINT_INDEX = 0;
    level.Frames(1);
  }

  void FreeAllBots() {
    for (CollectableRobot* bot : bots) {
      // One step with the hook tip on a bot frees it. The tip is parked far off afterwards, and
      // the 3 s let the freed bots join the hero's followers before a test counts them.
      tip->transform().SetPosition(bot->transform().position());
      level.Frames(1);
    }
    tip->transform().SetPosition({-50.0f, 50.0f, 0.0f});
    level.Seconds(3.0f);
  }
  void Touch(const SavePoint& point) {
    const engine::Vector3 at = point.transform().position();
    // The hero goes one unit above the prop's origin; two steps give the contact time to be found
    // and handled.
    level.MoveHero({at.x, at.y + 1.0f});
    level.Frames(2);
  }
  void Leave() {
    level.MoveHero(k_Start);
    level.Frames(2);
  }
};

TEST(SavePointTest, ATubeStartsOpenAndDarkAndTheExitShut) {
  CheckpointScene s;
  EXPECT_FALSE(s.tube->signSprite->enabled());
  EXPECT_FLOAT_EQ(s.tube->tubeDoor->transform().localPosition().y, 3.0f);
  ASSERT_TRUE(s.exit->collide);
  EXPECT_FALSE(s.exit->collide->enabled());
  // The tube sprite starts at local y 0.25 with a 9.75 high body: a 10 high tube.
  EXPECT_FLOAT_EQ(s.tube->getHeight(), 7.5f);
}

TEST(SavePointTest, TouchingATubeRecordsTheCheckpointThenASecondTouchIsQuiet) {
  CheckpointScene s;
  s.Touch(*s.tube);
  EXPECT_EQ(s.level.manager->CHECKPOINT_INDEX, 1);
  ASSERT_TRUE(s.level.manager->CHECKPOINT_STATS.has_value());
  EXPECT_TRUE(s.tube->signSprite->enabled());
  EXPECT_TRUE(s.tube->particles->isPlaying());
  EXPECT_EQ(s.level.Played("checkpoint"), 1);
  EXPECT_EQ(s.reached, (std::vector<std::pair<int, bool>>{{1, false}}));

  s.Leave();
  s.Touch(*s.tube);
  EXPECT_EQ(s.level.Played("checkpoint"), 1) << "no sound the second time";
  EXPECT_EQ(s.reached, (std::vector<std::pair<int, bool>>{{1, false}, {1, true}}));
}

TEST(SavePointTest, ATouchWhileTheHeroIsDeadDoesNothing) {
  CheckpointScene s;
  // Taking off the full current health kills the hero, so the open tube sees a real contact and
  // must ignore it.
  s.level.health->Hurt(s.level.health->currentHealth());
  s.Touch(*s.tube);
  EXPECT_EQ(s.level.manager->CHECKPOINT_INDEX, 0);
  EXPECT_TRUE(s.reached.empty());
}

TEST(SavePointTest, ThreeFollowersAreBankedIntoTheTubeOneAfterTheOther) {
  CheckpointScene s(3);
  s.FreeAllBots();
  ASSERT_EQ(s.level.hero->followingRobots.size(), 3u);

  s.Touch(*s.tube);
  EXPECT_TRUE(s.level.hero->followingRobots.empty()) << "the hero lets go of them at once";
  EXPECT_EQ(s.level.manager->CHECKPOINT_STATS->ROBOT_IDS, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s.level.Played("collect"), 3) << "three pick-ups";
  EXPECT_EQ(s.level.Played("dropoff"), 1) << "and one drop-off for them all";

  // Their flights start 0, 0.2 and 0.4 s after the touch.
  const float startX2 = s.bots[2]->transform().position().x;
  // With the two steps inside Touch, about 0.34 s have passed by the next check: beyond the second
  // bot's 0.2 s, short of the third's 0.4 s.
  s.level.Seconds(0.3f);
  EXPECT_NE(s.bots[1]->transform().position().x, startX2);
  EXPECT_FLOAT_EQ(s.bots[2]->transform().position().x, startX2) << "the third waits 0.4 s";

  s.level.Seconds(1.2f);
  const int door = s.tube->tubeDoor->sortingOrder();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.bots[i]->sortingGroup->sortingLayerName(), "Props");
    // The orders are door - 3, door - 2 and door - 1: all behind the door, with later bots drawn
    // over earlier ones.
    EXPECT_EQ(s.bots[i]->sortingGroup->sortingOrder(), door - 3 + i)
        << "bot " << i << " goes behind the door";
  }
  s.level.Seconds(4.0f);
  for (CollectableRobot* bot : s.bots) EXPECT_FALSE(bot->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(s.tube->tubeDoor->transform().localPosition().y, 3.0f) << "the door opens again";
}

TEST(SavePointTest, TheExitOpensFromItsSwitchAndHandsOverToTheLevelController) {
  CheckpointScene s(2);
  s.FreeAllBots();
  s.Touch(*s.exit);
  EXPECT_EQ(s.level.manager->CHECKPOINT_INDEX, 0) << "a shut exit cannot be touched";

  // The hero steps out before the collider turns on, so the exit is reached by the later Touch and
  // not by standing there as it opens.
  s.Leave();
  s.exit->anchorSwitch->switchTriggered.Invoke(false);  // whatever the switch sends
  EXPECT_TRUE(s.exit->collide->enabled());
  s.level.Seconds(1.0f);
  EXPECT_NEAR(s.exit->doorLeft->transform().localPosition().x, -3.1f, 1e-3f);
  EXPECT_NEAR(s.exit->doorRight->transform().localPosition().x, 3.1f, 1e-3f);
  EXPECT_EQ(s.level.Played("open"), 1);

  s.Touch(*s.exit);
  EXPECT_EQ(s.level.manager->CHECKPOINT_INDEX, 2);
  EXPECT_FALSE(s.exit->collide->enabled()) << "spent";
  EXPECT_TRUE(s.levelManager->IsInvoking("loadNextLevel")) << "the exit sequence runs";
  // The list holds no entry from the touch on the shut exit, and index 2 is accepted although the
  // tube was never visited.
  EXPECT_EQ(s.reached, (std::vector<std::pair<int, bool>>{{2, false}}));

  // The followers celebrate beside the exit, facing it.
  s.level.Seconds(0.8f);
  for (CollectableRobot* bot : s.bots) {
    // d is negative on the left of the exit. A bot there keeps scale 1 and one on the right gets
    // -1, which turns both towards the exit at a distance of 1.5 to 3.5 units.
    const float d = bot->transform().position().x - k_ExitAt.x;
    EXPECT_GE(std::abs(d), 1.5f - 1e-3f);
    EXPECT_LE(std::abs(d), 3.5f + 1e-3f);
    EXPECT_FLOAT_EQ(bot->skeleton->transform().localScale().x, d <= 0.0f ? 1.0f : -1.0f);
    EXPECT_TRUE(bot->gameObject().activeSelf());
  }
}

}  // namespace
