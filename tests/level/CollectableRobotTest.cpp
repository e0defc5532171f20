/*
 * Frees boxed robots by moving a small kinematic box onto them in place of the real hook, then
 * checks the run's list of robot IDs, the chain of followers behind the hero and what the hero's
 * death does to it. BotScene places the bots, gives them their indices and owns the tip; its Hook
 * method makes one clean touch. A last test covers the random celebrations of the credits figure
 * and needs no hook.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/CollectableRobot.h"
#include "level/CreditsBot.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

constexpr const char* k_Bot = "templates/Level/Bot.json";

// A level with bots in a row above the hero's start and a stand-in hook tip that the test moves.
struct BotScene {
  LevelScene level{{0.0f, 0.0f}};
  std::vector<CollectableRobot*> bots;
  engine::GameObject* tip = nullptr;

  // One bot is placed for each index, at x = 5, 10, 15 and so on, all at height 4. The tip's layer
  // is a parameter so that a test can show which layers free a bot.
  explicit BotScene(std::vector<int> indices, int tipLayer = Constants::GRAPPLEHOOK_LAYER) {
    for (std::size_t i = 0; i < indices.size(); ++i) {
      engine::GameObject* bot = level.Place(k_Bot, {5.0f + 5.0f * static_cast<float>(i), 4.0f});
      bots.push_back(bot->GetComponent<CollectableRobot>());
      // The index is set before the first frame runs, so the bot is never updated without it.
      bots.back()->INDEX = indices[i];
    }
    engine::BoxCollider2D* box = level.scene.Box("tip", {-20.0f, 20.0f}, {0.3f, 0.3f});
    box->gameObject().SetLayer(tipLayer);
    box->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(
        engine::Rigidbody2D::BodyType::Kinematic);
    box->Refresh();
    tip = &box->gameObject();
    level.Frames(1);
  }
  // The hook's tip touches a bot, then flies off.
  void Hook(CollectableRobot& bot) {
    const engine::Vector3 at = bot.transform().position();
    tip->transform().SetPosition(at);
    level.Frames(1);
    tip->transform().SetPosition({-20.0f, 20.0f, 0.0f});
    level.Frames(1);
  }
  float Distance(const engine::GameObject& a, const engine::GameObject& b) const {
    return engine::Vector3::Distance(a.transform().position(), b.transform().position());
  }
};

// The bots are freed in the order 5, 2 but listed as 2, 5, so the list is sorted and does not keep
// the order of rescue.
TEST(CollectableRobotTest, FreedBotsJoinTheSortedRunListOnce) {
  BotScene s({5, 2});
  std::vector<bool> events;
  s.bots[0]->switchTriggered.AddListener([&](bool value) { events.push_back(value); });
  s.Hook(*s.bots[0]);
  s.Hook(*s.bots[1]);
  EXPECT_EQ(s.level.manager->RobotIDs, (std::vector<int>{2, 5}));
  EXPECT_EQ(events, std::vector<bool>{true});

  s.Hook(*s.bots[0]);           // already freed: ignored
  // Goes past the touch check by calling the collecting step directly, so here the list itself has
  // to refuse the duplicate.
  s.bots[1]->onBotCollected();  // a second freeing of the same index adds nothing
  EXPECT_EQ(s.level.manager->RobotIDs, (std::vector<int>{2, 5}));
  EXPECT_EQ(events, std::vector<bool>{true});
}

TEST(CollectableRobotTest, TheFirstFollowsTheHeroAndTheSecondTheFirst) {
  BotScene s({0, 1});
  s.Hook(*s.bots[0]);
  s.Hook(*s.bots[1]);
  ASSERT_EQ(s.level.hero->followingRobots.size(), 2u);
  EXPECT_EQ(s.bots[0]->followTransform.get(), s.level.heroObject);
  EXPECT_EQ(s.bots[1]->followTransform.get(), &s.bots[0]->gameObject());
  // The sorting order falls by one with each place in the chain, so a later bot is drawn behind
  // the one it follows.
  EXPECT_EQ(s.bots[0]->sortingGroup->sortingOrder(), -1);
  EXPECT_EQ(s.bots[1]->sortingGroup->sortingOrder(), -2);
  EXPECT_EQ(s.bots[0]->gameObject().layer(), Constants::IGNORE_RAYCAST_LAYER);
  EXPECT_FALSE(s.bots[0]->botBoxSprite->gameObject().activeSelf()) << "the box breaks";

  // After the hop they close in on the hero, and trail it when it walks away.
  s.level.Seconds(4.0f);
  EXPECT_TRUE(s.bots[0]->shouldFollow);
  EXPECT_LT(s.Distance(s.bots[0]->gameObject(), *s.level.heroObject), 1.5f);
  // Walks the hero from x = 0 to -9.9 in steps of 0.1, one a frame. After 2 s to catch up, the
  // first bot must be past -7 and the second past -5, which leaves room for the gaps in the chain.
  for (int i = 0; i < 100; ++i) {
    s.level.MoveHero({-0.1f * static_cast<float>(i), 0.0f});
    s.level.Frames(1);
  }
  s.level.Seconds(2.0f);
  EXPECT_LT(s.bots[0]->transform().position().x, -7.0f) << "the first bot replays the hero's path";
  EXPECT_LT(s.bots[1]->transform().position().x, -5.0f) << "the second replays the first's";
  EXPECT_LT(s.Distance(s.bots[1]->gameObject(), s.bots[0]->gameObject()), 3.0f);
}

// Each layer gets a fresh scene, so one result cannot affect the next. The last part leaves the
// tip parked and puts the hero half a unit below the bot instead.
TEST(CollectableRobotTest, OnlyTheHooksLayerFreesABot) {
  for (int layer : {Constants::CHARACTER_LAYER, Constants::PROJECTILES_LAYER, Constants::DEFAULT_LAYER}) {
    BotScene s({3}, layer);
    s.Hook(*s.bots[0]);
    EXPECT_FALSE(s.bots[0]->wasGrappled) << "layer " << layer;
    EXPECT_TRUE(s.level.manager->RobotIDs.empty());
  }
  BotScene s({3});
  const engine::Vector3 at = s.bots[0]->transform().position();
  s.level.MoveHero({at.x, at.y - 0.5f});
  s.level.Frames(2);
  EXPECT_FALSE(s.bots[0]->wasGrappled) << "the hero's body does not free it";
}

TEST(CollectableRobotTest, ABotWithoutAnIndexStaysBoxedAndSaysSo) {
  BotScene s({-1});
  std::vector<bool> events;
  s.bots[0]->switchTriggered.AddListener([&](bool value) { events.push_back(value); });
  // Created after the scene, so it captures what the hook causes and not messages from the set-up.
  engine::LogCapture log;
  s.Hook(*s.bots[0]);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "baby bot doesn't have an index"));
  EXPECT_FALSE(s.bots[0]->wasGrappled);
  EXPECT_TRUE(s.bots[0]->botBoxSprite->gameObject().activeSelf());
  EXPECT_TRUE(events.empty());
}

// SetAlreadyCollected hides the figure at once but leaves the box to be broken. Hooking it still
// raises the event and adds the index to this run's list; only the following is left out.
TEST(CollectableRobotTest, ABotRescuedInAnEarlierRunBreaksItsBoxButJoinsNoChain) {
  BotScene s({4});
  s.bots[0]->SetAlreadyCollected();
  EXPECT_FALSE(s.bots[0]->skeleton->gameObject().activeSelf());
  std::vector<bool> events;
  s.bots[0]->switchTriggered.AddListener([&](bool value) { events.push_back(value); });
  s.Hook(*s.bots[0]);
  EXPECT_TRUE(s.bots[0]->wasGrappled);
  EXPECT_FALSE(s.bots[0]->botBoxSprite->gameObject().activeSelf());
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_TRUE(s.level.hero->followingRobots.empty());
  EXPECT_FALSE(s.bots[0]->followTransform);
  EXPECT_EQ(s.level.manager->RobotIDs, std::vector<int>{4});
}

TEST(CollectableRobotTest, TheHerosDeathScattersEveryFollower) {
  BotScene s({0, 1, 2});
  for (CollectableRobot* bot : s.bots) s.Hook(*bot);
  s.level.Seconds(2.0f);
  // Hurting by the whole current health kills the hero whatever the starting health is.
  s.level.health->Hurt(s.level.health->currentHealth());
  s.level.Frames(1);
  for (CollectableRobot* bot : s.bots) {
    EXPECT_TRUE(bot->wasUnpacked);
    EXPECT_FALSE(bot->followTransform);
    EXPECT_TRUE(bot->followPositionRecord.empty());
    // Stops the test when the body is absent, because the lines after it dereference it.
    ASSERT_TRUE(bot->rigid);
    EXPECT_EQ(bot->rigid->bodyType(), engine::Rigidbody2D::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(bot->rigid->gravityScale(), 1.0f);
  }
  EXPECT_EQ(s.level.manager->RobotIDs, (std::vector<int>{0, 1, 2}))
      << "the respawn resets the list, not the death";
  // Taken one frame after the death, when gravity is already acting. Being higher five frames
  // later can therefore only come from the upward throw.
  const float before = s.bots[0]->transform().position().y;
  s.level.Frames(5);
  EXPECT_GT(s.bots[0]->transform().position().y, before) << "the impulse throws it up";
}

TEST(CollectableRobotTest, SkinsAndFacing) {
  BotScene s({0});
  CollectableRobot& bot = *s.bots[0];
  bot.SetSkin(DefinedSkins::BatteryBotSkins::Pizza);
  EXPECT_EQ(bot.skeleton->skeleton()->skin()->name, "Pizza");
  bot.SetSkin(DefinedSkins::BatteryBotSkins::Normal);
  EXPECT_EQ(bot.skeleton->skeleton()->skin()->name, "Normal");
  // Facing mirrors the x scale of the skeleton's transform, not that of the bot object itself.
  bot.FaceRight(false);
  EXPECT_FLOAT_EQ(bot.skeleton->transform().localScale().x, -1.0f);
  bot.FaceRight(true);
  EXPECT_FLOAT_EQ(bot.skeleton->transform().localScale().x, 1.0f);
}

TEST(CreditsBotTest, EveryCelebrationCanBeChosen) {
  LevelScene level;
  engine::GameObject* figure = level.scene.Object("figure", {0, 0});
  auto* bot = figure->AddComponent<CreditsBot>();
  std::set<std::string> seen;
  // The choice is random, so it is drawn up to 400 times and the loop ends early at four different
  // names. Comparing whole sets also catches an unexpected name among those four.
  for (int i = 0; i < 400 && seen.size() < 4; ++i) seen.insert(bot->PlayRandomCelebrateAnim());
  EXPECT_EQ(seen, (std::set<std::string>{"Celebrate", "Fall", "Following", "Plugin_Loop"}));
}

}  // namespace
