/*
 * Checks the two other hook targets, one that sends a signal and one that is pulled, and then the
 * templates of all hook targets. Tests call attach and detach directly when only the signals or
 * the layer matter, and go through the hero's hold when time spent hooked matters. Both hooks
 * record their object's layer when the scene starts and put it back half a second after a release,
 * but the pull hook counts that time only while it is held.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/Util/Constants.h"
#include "level/Props/Hooks/WhipHookEventHook.h"
#include "level/Props/Hooks/WhipHookPullHook.h"
#include "tests/level/Props/Hooks/AnchorTestScene.h"

using anchor_test::AnchorScene;

namespace {

// Two different layers, so that a restored layer can be told from the one set in the meantime.
constexpr int k_Layer = 30;
constexpr int k_OtherLayer = 13;

struct EventHookScene {
  AnchorScene s;
  WhipHookEventHook* hook = nullptr;
  std::vector<bool> sent;

  explicit EventHookScene(bool isPermanent = false) {
    engine::GameObject* object = s.scene.Object("Cog", s.GrapplePoint() + engine::Vector2{3.0f, 3.0f});
    object->SetLayer(k_Layer);
    hook = object->AddComponent<WhipHookEventHook>();
    hook->isPermanent = isPermanent;
    // The listener keeps a pointer to this scene, so the scene must stay where it was built and
    // must not be copied or moved.
    hook->eventHookTriggered.AddListener([this](bool value) { sent.push_back(value); });
    s.Frames(1);  // the scene starts: the hook records its layer
  }
  void Hook() { s.hero->Hook(*hook, *hook); }
};

TEST(WhipHookTest, EventHookSignalsHookAndReleaseUnlessPermanent) {
  for (bool permanent : {false, true}) {
    SCOPED_TRACE(permanent);
    EventHookScene e(permanent);
    EXPECT_EQ(e.hook->GetWhipHookType(), WhipHookType::EventHook);
    // The second round shows that a hook can be taken again straight after a release, with no lock
    // such as the anchor has.
    for (int round = 0; round < 2; ++round) {
      e.hook->AttachWhip(*e.s.hero);
      EXPECT_TRUE(e.hook->whipAttached());
      e.hook->DetachWhip(*e.s.hero);
      EXPECT_FALSE(e.hook->whipAttached());
    }
    const std::vector<bool> expected =
        permanent ? std::vector<bool>{true, true} : std::vector<bool>{true, false, true, false};
    EXPECT_EQ(e.sent, expected);
  }
}

TEST(WhipHookTest, EventHookLimitCountsAllHookedTimeSinceItsLastTimeout) {
  EventHookScene e;
  e.Hook();
  e.s.Frames(200);  // 4 s hooked
  ASSERT_TRUE(e.hook->whipAttached());
  e.s.hero->LetGo();
  ASSERT_FALSE(e.hook->whipAttached());
  // These 0.4 s are spent unhooked and must not count towards the limit.
  e.s.Frames(20);

  e.Hook();
  int frames = 0;
  // The release by hand above was the first, so the second can only come from the timeout. The
  // bound of 600 steps is 12 s, enough to show a timer that wrongly started again from zero.
  while (e.s.hero->releases < 2 && frames < 600) {
    e.s.Frames(1);
    ++frames;
  }
  // About 6 more seconds, not 10; the timeout lets go through the hold, which sends false.
  EXPECT_NEAR(frames * anchor_test::k_Dt, 6.0f, 0.05f);
  EXPECT_FALSE(e.hook->whipAttached());
  EXPECT_FLOAT_EQ(e.hook->attachedTimer, 0.0f);
  EXPECT_EQ(e.sent, (std::vector<bool>{true, false, true, false}));
}

TEST(WhipHookTest, EventHookRestoresItsLayerHalfASecondAfterRelease) {
  EventHookScene e;
  EXPECT_EQ(e.hook->whippedObjOriginalLayer, k_Layer);
  e.hook->AttachWhip(*e.s.hero);
  e.hook->gameObject().SetLayer(k_OtherLayer);
  e.hook->DetachWhip(*e.s.hero);
  // 20 steps are 0.4 s, short of the half second; the 10 after them bring it to 0.6 s.
  e.s.Frames(20);
  EXPECT_EQ(e.hook->gameObject().layer(), k_OtherLayer);
  e.s.Frames(10);
  EXPECT_EQ(e.hook->gameObject().layer(), k_Layer);
  EXPECT_FALSE(e.hook->detach);
}

TEST(WhipHookTest, EventHookOnADestroyedObjectSendsNoRelease) {
  EventHookScene e;
  e.hook->AttachWhip(*e.s.hero);
  engine::World::Destroy(&e.hook->gameObject());
  // The detach comes in the same frame as the destruction, and the list must still hold nothing
  // but the signal from the attach.
  e.hook->DetachWhip(*e.s.hero);
  EXPECT_EQ(e.sent, (std::vector<bool>{true}));
}

TEST(WhipHookTest, PullHookRestoresItsLayerOnlyWhileHeld) {
  AnchorScene s;
  engine::GameObject* object = s.scene.Object("Handle", s.GrapplePoint() + engine::Vector2{3.0f, 0.0f});
  object->SetLayer(k_Layer);
  auto* hook = object->AddComponent<WhipHookPullHook>();
  s.Frames(1);
  EXPECT_EQ(hook->GetWhipHookType(), WhipHookType::PullObject);
  EXPECT_EQ(hook->whippedObjOriginalLayer, k_Layer);

  s.hero->Hook(*hook, *hook);
  s.Frames(2);
  EXPECT_TRUE(hook->whipAttached());
  object->SetLayer(k_OtherLayer);
  s.hero->LetGo();
  EXPECT_FALSE(hook->whipAttached());
  EXPECT_TRUE(hook->detach);
  EXPECT_FLOAT_EQ(hook->detachTimer, 0.5f);
  // 40 steps are 0.8 s, longer than the whole delay, yet the layer stays because the countdown
  // needs a held hook.
  s.Frames(40);  // let go: nothing counts down
  EXPECT_EQ(object->layer(), k_OtherLayer);
  EXPECT_TRUE(hook->detach);

  // Hooking again does not cancel the pending restore; it lets it run. 24 steps are 0.48 s, just
  // short of 0.5 s, and three more make 0.54 s.
  s.hero->Hook(*hook, *hook);
  s.Frames(24);
  EXPECT_EQ(object->layer(), k_OtherLayer);
  s.Frames(3);
  EXPECT_EQ(object->layer(), k_Layer);
  EXPECT_FALSE(hook->detach);
}

}  // namespace

namespace {

// Every hook target's template builds without a complaint and can be found by the hook: a
// collider on the hookable layer, carried by a body whose object holds the target.
TEST(WhipHookTest, HookTemplatesBuildCleanlyAndAreHookable) {
  struct Row {
    const char* path;
    WhipHookType type;
  };
  const Row rows[] = {
      {"templates/Level/Anchor.json", WhipHookType::PullHero},
      {"templates/Level/AnchorSwitch.json", WhipHookType::PullHero},
      {"templates/Level/WhipHookEventHook.json", WhipHookType::EventHook},
      {"templates/Level/WhipHookPullHook.json", WhipHookType::PullObject},
  };
  AnchorScene s;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // Made anew for each row and before the object is placed, so the counts cover this template's
    // build alone.
    engine::LogCapture log;
    engine::GameObject* object = s.Place(row.path, {10.0f, 10.0f});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    auto* collider = object->GetComponentInChildren<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->gameObject().layer(), Constants::WHIPPABLE_LAYER);
    ASSERT_NE(collider->attachedRigidbody(), nullptr);
    // The collider may sit on a child, so the target is looked up on the object that carries the
    // body.
    IWhipHook* target = collider->bodyObject().GetComponent<IWhipHook>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWhipHookType(), row.type);
  }
}

}  // namespace
