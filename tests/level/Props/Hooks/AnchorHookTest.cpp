// The real hook and grapple states against the real anchor and switch templates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneLoader.h"
#include "level/Props/Hooks/Anchor.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "tests/hero/Hook/HookTestScene.h"

using engine::Vector2;
using hook_test::HookScene;

namespace {

engine::GameObject* PlaceTemplate(const char* path, Vector2 at) {
  return engine::SceneLoader::Instantiate(engine::Engine::Current().objects(), engine::Template::Load(path),
                                          nullptr, engine::Vector3{at.x, at.y, 0.0f});
}

TEST(AnchorHookTest, ThrownHookTakesTheAnchorPullsTheHeroOnAndTheReleaseLaunchesIt) {
  HookScene s;
  s.Floor();
  s.Frame(10);
  // Measured after ten frames on the floor, so the hero has settled and a hook thrown straight up
  // meets the anchor.
  const Vector2 at = s.hero->GetStaticGrapplePoint() + Vector2{0.0f, 4.0f};
  engine::GameObject* object = PlaceTemplate("templates/Level/Anchor.json", at);
  ASSERT_NE(object, nullptr);
  auto* anchor = object->GetComponent<Anchor>();
  ASSERT_NE(anchor, nullptr);
  s.Frame();

  // Holding before the throw keeps the hero on the anchor after the pull instead of letting go on
  // arrival.
  s.hero->hold = true;
  s.Press({0.0f, 1.0f});
  ASSERT_TRUE(s.FrameUntil([&] { return anchor->whipAttached(); }, 20));
  EXPECT_EQ(s.hero->currentAnchor.get(), anchor);
  ASSERT_TRUE(s.FrameUntil([&] { return anchor->heldAtAnchor; }, 30));
  s.Frame(5);
  // The hero's grapple point, not its origin, must come to rest on the anchor.
  EXPECT_NEAR(s.hero->GetStaticGrapplePoint().x, at.x, 1e-3f);
  EXPECT_NEAR(s.hero->GetStaticGrapplePoint().y, at.y, 1e-3f);
  EXPECT_EQ(s.State(), "GrappleAttach");

  // Held with the aim up: the release leaves straight up at full speed.
  s.hero->aim = {0.0f, 1.0f};
  s.Frame();
  s.hero->hold = false;
  s.Frame();
  EXPECT_FALSE(anchor->whipAttached());
  EXPECT_EQ(s.hero->currentAnchor, nullptr);
  EXPECT_NEAR(s.hero->velocity.x, 0.0f, 1e-3f);
  EXPECT_GT(s.hero->velocity.y, 20.0f);
  // Right after a release the anchor answers Break, so it cannot be taken again in the same
  // moment.
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
  s.Frame(2);
  EXPECT_NE(s.State(), "GrappleAttach");
}

TEST(AnchorHookTest, HookedSwitchActivatesInTheFirstPullStep) {
  HookScene s;
  s.Floor();
  s.Frame(10);
  const Vector2 handleAt = s.hero->GetStaticGrapplePoint() + Vector2{0.0f, 4.0f};
  // The handle sits defaultPos above the switch's origin, so the origin is placed that much lower
  // to bring the handle to the aimed point.
  engine::GameObject* object =
      PlaceTemplate("templates/Level/AnchorSwitch.json", handleAt - Vector2{0.0f, AnchorSwitch::defaultPos});
  ASSERT_NE(object, nullptr);
  auto* sw = object->GetComponent<AnchorSwitch>();
  ASSERT_NE(sw, nullptr);
  std::vector<bool> sent;
  sw->switchTriggered.AddListener([&](bool value) { sent.push_back(value); });
  s.Frame();

  s.hero->hold = true;
  s.Press({0.0f, 1.0f});
  ASSERT_TRUE(s.FrameUntil([&] { return sw->whipAttached(); }, 20));
  s.Frame();
  // The trigger flag and the event are separate steps: the flag is set in the first pull frame,
  // while listeners hear of it later.
  EXPECT_TRUE(sw->isTriggered);
  EXPECT_TRUE(sent.empty());  // sent once the handle is down
  s.Frame(20);
  // Comparing the whole list also catches a second signal, not just a missing one.
  EXPECT_EQ(sent, std::vector<bool>{true});
  EXPECT_TRUE(sw->whipAttached());
}

}  // namespace
