/*
 * Pulls a hook against a switch with a sliding handle and checks what the switch sends, and when.
 * The first pull step marks the switch as triggered and starts the handle down; the value goes out
 * when the handle arrives. Letting go starts a timed reset unless the switch is permanent, and the
 * reset raises the handle again. SwitchScene places the switch, records the sent values and offers
 * Pull; a test then steps the scene and clears hold to make the hero release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/World.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "tests/level/Props/Hooks/AnchorTestScene.h"

using anchor_test::AnchorScene;
using engine::Vector2;

namespace {

constexpr const char* k_SwitchTemplate = "templates/Level/AnchorSwitch.json";

// A switch from its template, its handle at the given offset from the hero's grapple point, and
// every value it sends.
struct SwitchScene {
  AnchorScene s;
  engine::GameObject* object = nullptr;
  AnchorSwitch* sw = nullptr;
  engine::GameObject* handle = nullptr;
  std::vector<bool> sent;

  explicit SwitchScene(Vector2 handleFromGrapplePoint = {0.0f, 2.7f}) {
    // The handle sits defaultPos above the switch's origin, so that height is taken off again; the
    // given offset then holds for the handle and not for the switch.
    const Vector2 at = s.GrapplePoint() + handleFromGrapplePoint - Vector2{0.0f, AnchorSwitch::defaultPos};
    object = s.Place(k_SwitchTemplate, at);
    if (!object) return;
    sw = object->GetComponent<AnchorSwitch>();
    handle = sw ? sw->bottomPiece.get() : nullptr;
    if (sw) sw->switchTriggered.AddListener([this](bool value) { sent.push_back(value); });
  }
  void Pull() {
    // hold is set before the hook, because a pull that ends without the button lets go at once and
    // may trigger nothing.
    s.hero->hold = true;
    s.hero->Hook(*sw, *sw);
  }
  float HandleY() const { return handle->transform().localPosition().y; }
};

TEST(AnchorSwitchTest, PullAndResetSendTheirValuesByTheFlags) {
  struct Row {
    bool reverse;
    bool sendResetEvents;
    bool isPermanent;
  };
  const Row rows[] = {
      {false, true, true}, {false, true, false}, {false, false, true}, {false, false, false},
      {true, true, true},  {true, true, false},  {true, false, true},  {true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "reverse " << row.reverse << ", reset events " << row.sendResetEvents
                                    << ", permanent " << row.isPermanent);
    SwitchScene w;
    ASSERT_NE(w.sw, nullptr);
    ASSERT_NE(w.handle, nullptr);
    w.sw->reverse = row.reverse;
    w.sw->sendResetEvents = row.sendResetEvents;
    w.sw->isPermanent = row.isPermanent;
    EXPECT_FLOAT_EQ(w.HandleY(), AnchorSwitch::defaultPos);

    w.Pull();
    w.s.Frames(1);
    // Activated in the first pull step; the value goes once the handle is down.
    EXPECT_TRUE(w.sw->isTriggered);
    EXPECT_TRUE(w.sent.empty());
    w.s.Frames(20);
    EXPECT_EQ(w.sent, std::vector<bool>{!row.reverse});
    EXPECT_NEAR(w.HandleY(), AnchorSwitch::activePos, 1e-4f);

    w.s.hero->hold = false;
    w.s.Frames(1);
    ASSERT_EQ(w.s.hero->releases, 1);
    EXPECT_EQ(w.sw->resetPending, !row.isPermanent);
    w.s.Frames(20);
    // At 21 steps, about 0.4 s, after the release the reset isn't due yet; 30 more take it past
    // the delay and leave the handle time to rise.
    EXPECT_TRUE(w.sw->isTriggered);
    w.s.Frames(30);

    std::vector<bool> expected{!row.reverse};
    // The reset sends the opposite of the pull, so a reversed switch gives false and then true. A
    // permanent switch sends no second value even with sendResetEvents on.
    if (!row.isPermanent && row.sendResetEvents) expected.push_back(row.reverse);
    EXPECT_EQ(w.sent, expected);
    EXPECT_EQ(w.sw->isTriggered, row.isPermanent);
    EXPECT_NEAR(w.HandleY(), row.isPermanent ? AnchorSwitch::activePos : AnchorSwitch::defaultPos, 1e-4f);
  }
}

TEST(AnchorSwitchTest, SwitchWithoutAHandleSendsAtOnceFromItsOwnPosition) {
  SwitchScene w;
  ASSERT_NE(w.sw, nullptr);
  w.sw->bottomPiece = nullptr;
  EXPECT_EQ(w.sw->GetAttachPoint().xy(), w.object->transform().position().xy());
  w.Pull();
  w.s.Frames(1);
  EXPECT_EQ(w.sent, std::vector<bool>{true});
}

TEST(AnchorSwitchTest, HookSticksToTheHandleAndFollowsIt) {
  SwitchScene w;
  ASSERT_NE(w.handle, nullptr);
  EXPECT_EQ(w.sw->GetAttachPoint(), w.handle->transform().position());
  w.Pull();
  w.s.Frames(40);
  ASSERT_TRUE(w.sw->heldAtAnchor);
  // Read after the slide, so the grapple point has to match the handle's lowered place and not the
  // spot where the hook first caught it.
  const Vector2 handleAt = w.handle->transform().position().xy();
  EXPECT_NEAR(w.s.GrapplePoint().x, handleAt.x, 1e-3f);
  EXPECT_NEAR(w.s.GrapplePoint().y, handleAt.y, 1e-3f);
}

TEST(AnchorSwitchTest, PullThatEndsInItsFirstStepWithoutTheButtonFiresNothing) {
  // An offset of zero puts the handle right at the grapple point, so the pull is over in its first
  // step, and hold is left unset.
  SwitchScene w({0.0f, 0.0f});
  ASSERT_NE(w.sw, nullptr);
  w.s.hero->Hook(*w.sw, *w.sw);
  w.s.Frames(1);
  EXPECT_EQ(w.s.hero->releases, 1);
  w.s.Frames(30);
  EXPECT_FALSE(w.sw->isTriggered);
  EXPECT_TRUE(w.sent.empty());
}

TEST(AnchorSwitchTest, ResetWaitsWhileHookedAndCountsFromTheLastRelease) {
  SwitchScene w;
  ASSERT_NE(w.sw, nullptr);
  w.sw->isPermanent = false;
  w.Pull();
  w.s.Frames(25);
  w.s.hero->hold = false;
  w.s.Frames(1);
  ASSERT_EQ(w.s.hero->releases, 1);
  w.s.Frames(10);  // 0.2 s: the reuse lock is over, the reset not yet due

  w.Pull();
  // Fifty steps are a full second, longer than the reset delay, yet the switch stays down: the
  // pending reset waits while the hook holds on.
  w.s.Frames(50);
  EXPECT_TRUE(w.sw->isTriggered);
  EXPECT_TRUE(w.sw->resetPending);
  w.s.hero->hold = false;
  w.s.Frames(1);
  ASSERT_EQ(w.s.hero->releases, 2);
  w.s.Frames(20);
  EXPECT_TRUE(w.sw->isTriggered);
  w.s.Frames(10);
  EXPECT_FALSE(w.sw->isTriggered);
  EXPECT_FALSE(w.sw->resetPending);
  // The second pull found the switch already triggered, so true appears once.
  EXPECT_EQ(w.sent, (std::vector<bool>{true, false}));
}

TEST(AnchorSwitchTest, StartEnabledSwitchIsDownAndOnlyAResetRequestLiftsIt) {
  AnchorScene s;
  // startEnabled is read when the switch is created, so it comes with the scene.
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"template": "templates/Level/AnchorSwitch.json", "position": [3, 3],
     "set": [{"component": "AnchorSwitch", "fields": {"startEnabled": true}}]}
  ]})");
  auto roots = engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), scene, "start enabled");
  ASSERT_EQ(roots.size(), 1u);
  auto* sw = roots[0]->GetComponent<AnchorSwitch>();
  ASSERT_NE(sw, nullptr);
  EXPECT_TRUE(sw->isTriggered);
  EXPECT_FLOAT_EQ(sw->bottomPiece->transform().localPosition().y, AnchorSwitch::activePos);
  std::vector<bool> sent;
  sw->switchTriggered.AddListener([&](bool value) { sent.push_back(value); });

  s.hero->hold = true;
  s.hero->Hook(*sw, *sw);
  s.Frames(30);
  EXPECT_TRUE(sent.empty());
  s.hero->LetGo();

  // A Reset with false is ignored; with true it clears the state and sends its value at once,
  // while the handle needs further steps to rise.
  sw->Reset(false);
  EXPECT_TRUE(sw->isTriggered);
  sw->Reset(true);
  EXPECT_FALSE(sw->isTriggered);
  EXPECT_EQ(sent, std::vector<bool>{false});
  s.Frames(20);
  EXPECT_NEAR(sw->bottomPiece->transform().localPosition().y, AnchorSwitch::defaultPos, 1e-4f);
}

TEST(AnchorSwitchTest, SwitchStaysUprightOnATurningParent) {
  AnchorScene s;
  engine::GameObject* parent = s.scene.Object("platform", {2.0f, 2.0f});
  parent->transform().SetRotation(30.0f);
  engine::GameObject* object = engine::SceneLoader::Instantiate(
      engine::Engine::Current().objects(), engine::Template::Load(k_SwitchTemplate), parent);
  ASSERT_NE(object, nullptr);
  object->transform().SetLocalRotation(10.0f);
  s.Frames(1);
  // The parent's 30 and the local 10 degrees would give 40 in the world; the step brings it back
  // to upright. The remainder folds a full turn, so 360 also reads as 0.
  EXPECT_NEAR(std::remainder(object->transform().rotation(), 360.0f), 0.0f, 1e-3f);
}

TEST(AnchorSwitchTest, SwitchDestroyedWhileItsHandleSlidesSendsNothing) {
  SwitchScene w;
  ASSERT_NE(w.sw, nullptr);
  w.Pull();
  w.s.Frames(1);
  ASSERT_TRUE(w.sw->isTriggered);
  // The value is still waiting for the handle here, so the listener must not be called from the
  // unfinished slide; 25 steps run past its end.
  engine::World::Destroy(w.object);
  w.s.Frames(25);
  EXPECT_TRUE(w.sent.empty());
  EXPECT_EQ(w.s.hero->currentAnchor, nullptr);
}

}  // namespace
