#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/GrappleHookEnd.h"
#include "tests/hero/Hook/HookTestScene.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using engine::Vector2;
using hook_test::HookScene;
using hook_test::k_Dt;
using hook_test::TestAnchor;

engine::ParticleSystem* Sparks(const HookScene& s) { return s.hook->collideFailParticles.get(); }

TEST(GrappleHookTest, TheTemplateWiresTheHookAndStartsIdle) {
  HookScene s;
  ASSERT_NE(s.hook, nullptr);
  EXPECT_FALSE(s.hook->isActive());
  ASSERT_TRUE(s.hook->capsuleCollider);
  ASSERT_TRUE(s.hook->grappleHookEnd);
  ASSERT_TRUE(s.hook->grappleHookEnd->collide);
  EXPECT_FALSE(s.hook->capsuleCollider->enabled());
  EXPECT_FALSE(s.hook->grappleHookEnd->collide->enabled());
  EXPECT_NE(s.hook->grappleBaseBone(), nullptr);
  EXPECT_NE(s.hook->grappleOffsetBone(), nullptr);
  EXPECT_NE(s.hook->grappleSlotArmL(), nullptr);
  ASSERT_TRUE(s.hook->lineRender);
  EXPECT_FLOAT_EQ(s.hook->lineSegmentLength, 1.0f / static_cast<float>(s.hook->lineRender->positionCount() - 1));
  EXPECT_TRUE(s.hook->headTopPointFollower && s.hook->headTopPointFollower->skeletonAnimation)
      << "the cord starts on the hero's skeleton";
}

// Out to full reach in 0.08 s, straight back in 0.2 s, idle after; the cool-down started by the
// return has run out by then.
TEST(GrappleHookTest, FliesOutToFullReachAndBack) {
  HookScene s;
  s.Floor();
  s.Frame(10);
  s.Press({1.0f, 0.0f});
  s.Frame();  // the step throws, the frame flies a quarter of the way
  ASSERT_TRUE(s.hook->isActive());
  EXPECT_EQ(s.manager->GrappleCount, 1);
  EXPECT_NEAR(s.Reach(), 1.5f, 1e-3f);
  EXPECT_NEAR(s.hook->targetVector.x, 6.0f, 1e-4f);
  s.Frame(3);
  EXPECT_NEAR(s.Reach(), GrappleHook::HOOK_LENGTH, 1e-3f) << "full reach after 0.08 s";
  EXPECT_FALSE(s.hook->travelingOut) << "not held: the return starts at once";
  EXPECT_FLOAT_EQ(s.hook->cooldownTimer, GrappleHook::FIRE_COOLDOWN);
  s.Frame(5);
  EXPECT_NEAR(s.Reach(), 3.0f, 1e-3f) << "half way back after 0.1 s";
  s.Frame(4);
  EXPECT_TRUE(s.hook->isActive());
  s.Frame(2);
  EXPECT_FALSE(s.hook->isActive()) << "back after 0.2 s (within a frame of rounding)";
  EXPECT_FALSE(s.hook->onCooldown());
}

// A zero aim goes straight up, whichever way the hero faces.
TEST(GrappleHookTest, ANoAimThrowGoesStraightUp) {
  for (bool right : {true, false}) {
    HookScene s;
    s.hero->FaceRight(right);
    s.hook->FireGrapple(s.hero->inputData);
    EXPECT_NEAR(s.hook->targetVector.x, 0.0f, 1e-6f) << (right ? "right" : "left");
    EXPECT_NEAR(s.hook->targetVector.y, GrappleHook::HOOK_LENGTH, 1e-5f) << (right ? "right" : "left");
  }
}

// Held, the head waits at full reach for 0.4 s; let go earlier, it returns on the next frame.
TEST(GrappleHookTest, HoldingKeepsTheHeadAtReach) {
  {
    HookScene s;
    s.Press({0.0f, 1.0f});
    s.hero->hold = true;
    s.Frame(4);
    ASSERT_NEAR(s.Reach(), GrappleHook::HOOK_LENGTH, 1e-3f);
    EXPECT_TRUE(s.hook->travelingOut);
    s.Frame(10);
    EXPECT_TRUE(s.hook->travelingOut);
    EXPECT_NEAR(s.Reach(), GrappleHook::HOOK_LENGTH, 1e-3f);
    s.hero->hold = false;
    s.Frame();
    EXPECT_FALSE(s.hook->travelingOut) << "released: the return starts on the next frame";
  }
  HookScene held;
  held.Press({0.0f, 1.0f});
  held.hero->hold = true;
  held.Frame(4 + 18);
  EXPECT_TRUE(held.hook->travelingOut);
  ASSERT_TRUE(held.FrameUntil([&] { return !held.hook->travelingOut; }, 3));
  EXPECT_NEAR(held.hook->holdTimer, GrappleHook::HOLD_AT_EXTEND_TIME, 0.021f) << "0.4 s at reach is the longest wait";
}

// A return from a quarter of the reach lasts 0.05 s; the rest of the cool-down waits, frozen,
// while the hook is idle.
TEST(GrappleHookTest, AnEarlyReturnIsShortAndLeavesCooldown) {
  HookScene s;
  s.hook->FireGrapple(s.hero->inputData);
  s.hook->currentMoveTime = 0.02f;
  s.hook->ReverseGrapple();
  EXPECT_FLOAT_EQ(s.hook->currentMoveTime, 0.15f);
  s.hook->ReverseGrapple();
  EXPECT_FLOAT_EQ(s.hook->currentMoveTime, 0.15f) << "once per throw";
  int frames = 0;
  while (s.hook->isActive() && frames < 20) {
    s.Frame(1, 0.005f);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.005f, 0.05f, 0.0051f);
  EXPECT_NEAR(s.hook->cooldownTimer, 0.1f, 0.0051f);
  const float left = s.hook->cooldownTimer;
  s.Frame(20);
  EXPECT_FLOAT_EQ(s.hook->cooldownTimer, left) << "counts down only while the hook is out";
  EXPECT_TRUE(s.hook->onCooldown());
}

struct PathCase {
  const char* name;
  int layer;
  const char* tag;
  bool bounces;
};

// A solid thing in the sweep's path bounces the hook with sparks; a one-way platform crossed
// from below and an object tagged "Respawn" do not.
TEST(GrappleHookTest, SolidThingsInThePathBounceTheHook) {
  const std::vector<PathCase> cases = {
      {"a wall", Constants::DEFAULT_LAYER, "Untagged", true},
      {"a static obstacle", Constants::STATIC_OBSTACLE_LAYER, "Untagged", true},
      {"a one-way platform from below", Constants::ONE_WAY_PLATFORMS_LAYER, "Untagged", false},
      {"a respawn marker", Constants::DEFAULT_LAYER, "Respawn", false},
  };
  for (const PathCase& c : cases) {
    HookScene s;
    s.Floor();
    engine::BoxCollider2D* block = s.Block("block", {0.0f, 5.0f}, {4.0f, 0.4f}, c.layer);
    block->gameObject().tag = c.tag;
    s.Frame(10);
    s.Press({0.0f, 1.0f});
    s.Frame();
    ASSERT_TRUE(s.hook->isActive()) << c.name;
    bool bounced = false;
    for (int i = 0; i < 20 && s.hook->isActive(); ++i) {
      s.Frame();
      if (Sparks(s)->particleCount() > 0) bounced = true;
      if (!s.hook->travelingOut) break;
    }
    EXPECT_EQ(bounced, c.bounces) << c.name;
    if (c.bounces) {
      EXPECT_EQ(Sparks(s)->particleCount(), 15) << c.name;
      EXPECT_LT(s.Reach(), GrappleHook::HOOK_LENGTH - 1.0f) << c.name << ": turned back before full reach";
    } else {
      EXPECT_NEAR(s.Reach(), GrappleHook::HOOK_LENGTH, 1e-3f) << c.name;
    }
  }
}

TEST(GrappleHookTest, AOneWayPlatformBelowBouncesTheHookThrownDown) {
  HookScene s;
  s.Block("platform", {0.0f, -0.5f}, {20.0f, 1.0f}, Constants::ONE_WAY_PLATFORMS_LAYER);
  s.Frame(10);
  ASSERT_TRUE(s.hero->IsGrounded());
  s.Press({0.0f, -1.0f});
  s.Frame(4);
  EXPECT_FALSE(s.hook->travelingOut);
  EXPECT_EQ(Sparks(s)->particleCount(), 15);
}

// The sweep reacts to a contact's start only: a contact that lasts while the hook turns back
// neither bounces it again nor, once the object turns hookable, takes hold of it.
TEST(GrappleHookTest, TheSweepReactsOnlyWhenAContactStarts) {
  {
    HookScene s;
    s.Floor();
    s.Block("wall", {0.0f, 4.0f}, {4.0f, 0.4f}, Constants::DEFAULT_LAYER);
    s.Frame(10);
    s.Press({0.0f, 1.0f});
    s.Frame();
    s.FrameUntil([&] { return !s.hook->travelingOut; }, 10);
    ASSERT_EQ(Sparks(s)->particleCount(), 15);
    s.Frame(3);
    EXPECT_EQ(Sparks(s)->particleCount(), 15) << "no second burst while the contact lasts";
  }

  HookScene t;
  t.Floor();
  TestAnchor* anchor = t.Anchor({0.0f, 5.0f}, WhipHookType::Break);
  t.Frame(10);
  t.Press({0.0f, 1.0f});
  t.Frame(4);
  ASSERT_TRUE(t.hook->isActive());
  t.hook->grappleHookEnd->collide->SetEnabled(false);  // only the sweep's contacts here
  anchor->type = WhipHookType::PullHero;
  t.Frame(6);
  EXPECT_FALSE(t.hero->currentAnchor);
  EXPECT_EQ(anchor->attaches, 0);
}

struct SightCase {
  const char* name;
  int blockerLayer;  // -1: nothing in between
  float anchorY;
  bool takes;
};

// The attach test looks along the line from the hero to the object: a wall blocks it, a
// hookable object or a one-way platform crossed from below does not.
TEST(GrappleHookTest, TheLineOfSightDecidesTheHold) {
  const std::vector<SightCase> cases = {
      {"open sky", -1, 5.0f, true},
      {"a wall", Constants::STATIC_OBSTACLE_LAYER, 5.0f, false},
      {"a hazard trigger", Constants::HAZARD_TRIGGER_LAYER, 5.0f, false},
      {"a hookable object", Constants::WHIPPABLE_LAYER, 5.0f, true},
      {"a one-way platform from below", Constants::ONE_WAY_PLATFORMS_LAYER, 5.0f, true},
      {"a one-way platform from above", Constants::ONE_WAY_PLATFORMS_LAYER, -5.0f, false},
      {"a layer that does not block", Constants::TRIGGER_LAYER, 5.0f, true},
  };
  for (const SightCase& c : cases) {
    HookScene s({0.0f, 10.0f});
    TestAnchor* anchor = s.Anchor({0.0f, 10.0f + c.anchorY});
    if (c.blockerLayer >= 0) {
      s.Block("between", {0.0f, 10.0f + c.anchorY * 0.5f}, {4.0f, 0.4f}, c.blockerLayer,
              c.blockerLayer == Constants::HAZARD_TRIGGER_LAYER);
    }
    auto* collider = anchor->GetComponent<engine::Collider2D>();
    EXPECT_EQ(s.hook->TryAttachToAnchor(*collider), c.takes) << c.name;
    EXPECT_EQ(s.hero->currentAnchor == anchor, c.takes) << c.name;
  }
}

TEST(GrappleHookTest, TheAttachTestNeedsAHookableBodyAndNoHeldAnchor) {
  HookScene s({0.0f, 10.0f});
  engine::BoxCollider2D* bare = s.Block("bare", {0.0f, 14.0f}, {1.0f, 1.0f}, Constants::WHIPPABLE_LAYER, true);
  EXPECT_FALSE(s.hook->TryAttachToAnchor(*bare)) << "no body, nothing to hold";
  TestAnchor* first = s.Anchor({0.0f, 14.0f});
  TestAnchor* second = s.Anchor({2.0f, 14.0f});
  ASSERT_TRUE(s.hook->TryAttachToAnchor(*first->GetComponent<engine::Collider2D>()));
  EXPECT_FALSE(s.hook->TryAttachToAnchor(*second->GetComponent<engine::Collider2D>())) << "one anchor at a time";
  TestAnchor* passable = s.Anchor({-2.0f, 14.0f}, WhipHookType::Break);
  s.hero->currentAnchor = nullptr;
  EXPECT_TRUE(s.hook->TryAttachToAnchor(*passable->GetComponent<engine::Collider2D>())) << "swallowed";
  EXPECT_FALSE(s.hero->currentAnchor) << "but not held";
}

// An object that answers Break lets the hook through; it may hold what lies behind.
TEST(GrappleHookTest, APassableObjectLetsTheHookThroughToTheAnchorBehind) {
  HookScene s;
  s.Floor();
  TestAnchor* passable = s.Anchor({0.0f, 4.0f}, WhipHookType::Break);
  TestAnchor* anchor = s.Anchor({0.0f, 7.0f});
  s.Frame(10);
  s.Press({0.0f, 1.0f});
  ASSERT_TRUE(s.FrameUntil([&] { return s.hero->currentAnchor == anchor; }, 10));
  EXPECT_EQ(Sparks(s)->particleCount(), 0) << "no bounce";
  EXPECT_EQ(passable->attaches, 0);
  s.Frame();
  EXPECT_EQ(s.State(), "GrappleAttach");
  EXPECT_EQ(anchor->attaches, 1);
}

// An attach turns the flight out into holding: the hook sits on the attach point, the return
// timer and the cool-down run on.
TEST(GrappleHookTest, AHoldFollowsTheAttachPoint) {
  HookScene s;
  s.Floor();
  TestAnchor* anchor = s.Anchor({2.0f, 5.0f}, WhipHookType::EventHook);
  s.Frame(10);
  s.Press(Vector2{2.0f, 5.0f} - s.hero->GetRotatedGrapplePoint());
  ASSERT_TRUE(s.FrameUntil([&] { return bool(s.hero->currentAnchor); }, 10));
  EXPECT_TRUE(s.hook->onCooldown());
  EXPECT_FALSE(s.hook->capsuleCollider->enabled()) << "the colliders are reset on a hold";
  anchor->transform().SetPosition({3.0f, 6.0f, 0.0f});
  s.Frame(20);
  EXPECT_TRUE(s.hook->isActive()) << "a hold lasting past the return time shows no return";
  const engine::Vector3 p = s.hook->transform().position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, 6.0f, 1e-4f);
  const Vector2 expected = Vector2{3.0f, 6.0f} - s.hero->GetStaticGrapplePoint();
  EXPECT_NEAR(s.hook->targetVector.x, expected.x, 1e-4f);
  EXPECT_NEAR(s.hook->targetVector.y, expected.y, 1e-4f);
}

// A held object destroyed while the hook holds it ends the grapple; nothing calls into it.
TEST(GrappleHookTest, AGoneAnchorEndsTheGrapple) {
  HookScene s;
  s.Floor();
  TestAnchor* anchor = s.Anchor({0.0f, 5.0f}, WhipHookType::PullObject);
  s.Frame(10);
  s.Press({0.0f, 1.0f});
  ASSERT_TRUE(s.FrameUntil([&] { return s.State() == "GrappleAttach"; }, 10));
  engine::World::Destroy(&anchor->gameObject());
  s.Frame(2);  // gone at the end of the first
  EXPECT_FALSE(s.hook->isActive());
  EXPECT_FALSE(s.hero->currentAnchor);
  s.Frame(3);
  EXPECT_NE(s.State(), "GrappleAttach");
  EXPECT_TRUE(s.hero->gravityEnabled());
}

// The death of the hero stops the hook on its next frame.
TEST(GrappleHookTest, TheHeroesDeathStopsTheHook) {
  HookScene s;
  s.hook->FireGrapple(s.hero->inputData);
  s.Frame();
  ASSERT_TRUE(s.hook->isActive());
  s.health->SetCurrentHealth(0);
  s.Frame();
  EXPECT_FALSE(s.hook->isActive());
}

// A reset asked for while the hook is idle does not cut the next throw short; asked for while
// the hook is out, it ends it on the next frame.
TEST(GrappleHookTest, TheResetLatchEndsOnlyAHookThatIsOut) {
  HookScene s;
  s.hook->resetGrapple = true;
  s.Frame(5);
  s.hook->FireGrapple(s.hero->inputData);
  s.Frame(4);
  EXPECT_TRUE(s.hook->isActive());
  EXPECT_NEAR(s.Reach(), GrappleHook::HOOK_LENGTH, 1e-3f);
  s.hook->resetGrapple = true;
  s.Frame();
  EXPECT_FALSE(s.hook->isActive());
  EXPECT_FALSE(s.hook->resetGrapple);
}

TEST(GrappleHookTest, StopGrappleLetsTheHeldObjectGoOnce) {
  HookScene s({0.0f, 10.0f});
  TestAnchor* anchor = s.Anchor({0.0f, 14.0f});
  s.hook->FireGrapple(s.hero->inputData);
  ASSERT_TRUE(s.hook->TryAttachToAnchor(*anchor->GetComponent<engine::Collider2D>()));
  s.hook->StopGrapple();
  s.hook->StopGrapple();
  EXPECT_EQ(anchor->detaches, 1);
  EXPECT_FALSE(s.hero->currentAnchor);
  EXPECT_FALSE(s.hook->isActive());
  const engine::Vector3 p = s.hook->transform().position();
  const Vector2 home = s.hero->GetStaticGrapplePoint();
  EXPECT_NEAR(p.x, home.x, 1e-4f);
  EXPECT_NEAR(p.y, home.y, 1e-4f);
}

struct AimPoseCase {
  Vector2 aim;
  bool facingRight;
  float time;
};

// The arm's aim pose: one of 60 poses 6 degrees apart, 30 a second, chosen from the aim.
TEST(GrappleHookTest, TheArmTakesTheAimPose) {
  const std::vector<AimPoseCase> cases = {
      {{0.0f, 1.0f}, true, 0.0f},
      {{1.0f, 0.0f}, true, 1.5f},
      {{1.0f, 0.0f}, false, 0.5f},
  };
  for (const AimPoseCase& c : cases) {
    HookScene s;
    s.Floor();
    s.Frame(5);
    s.hero->FaceRight(c.facingRight);
    s.hero->aim = c.aim;
    s.Frame(2);
    auto entry = s.skeleton->state()->GetCurrent(Hero::HOOK_AIM_TRACK);
    ASSERT_TRUE(entry && !entry->isEmptyAnimation());
    EXPECT_EQ(entry->animationName(), "Aim_Hook");
    EXPECT_FLOAT_EQ(entry->timeScale, 0.0f);
    EXPECT_NEAR(entry->trackTime, c.time, 1e-5f) << c.aim.x << "," << c.aim.y << " right " << c.facingRight;
  }
}

// The cord runs from the head top to the drawn hook; it waves on the way out and is straight
// once the hook has been out for 0.48 s; its ends never wave.
TEST(GrappleHookTest, TheCordWavesOnTheWayOutOnly) {
  HookScene s;
  s.Floor();
  s.Frame(5);
  s.Press({0.0f, 1.0f});
  s.hero->hold = true;
  s.Frame();
  engine::LineRenderer& line = *s.hook->lineRender;
  const int n = line.positionCount();
  auto offLine = [&](int i) {
    const engine::Vector3 a = line.GetPosition(0);
    const engine::Vector3 b = line.GetPosition(n - 1);
    const engine::Vector3 p = line.GetPosition(i);
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const Vector2 ap{p.x - a.x, p.y - a.y};
    return std::fabs(ab.x * ap.y - ab.y * ap.x) / ab.magnitude();
  };
  float most = 0.0f;
  for (int i = 1; i < n - 1; ++i) most = std::max(most, offLine(i));
  EXPECT_GT(most, 0.01f) << "waves while flying out";
  EXPECT_LE(most, GrappleHook::WAVE_AMPLITUDE * GrappleHook::HOOK_LENGTH + 1e-4f);
  const engine::Vector3 head = s.hook->headTopPointFollower->transform().position();
  const engine::Vector3 first = s.hook->transform().TransformPoint(line.GetPosition(0));
  EXPECT_NEAR(first.x, head.x, 1e-3f);
  EXPECT_NEAR(first.y, head.y, 1e-3f);
  ASSERT_TRUE(s.FrameUntil([&] { return !s.hook->travelingOut; }, 30));  // 0.48 s out and at reach
  most = 0.0f;
  for (int i = 1; i < n - 1; ++i) most = std::max(most, offLine(i));
  EXPECT_LT(most, 1e-3f) << "straight";
}

}  // namespace

namespace {

// The hero's own template carries a working hook, and a throw made before the first frame is
// not cut short when the hook starts.
TEST(GrappleHookTest, TheHerosTemplateThrowsBeforeItsFirstFrame) {
  physics_test::PhysicsScene scene;
  testsupport::ScopedOverride sceneIndex(BasicUtils::activeSceneIndexProvider);  // the game manager installs one
  engine::Time::SetFixedDeltaTime(hook_test::k_Dt);
  engine::GameObject* gm = scene.Object("GameManager", {0, 0});
  engine::Engine::Current().objects().BeginBatch();
  gm->AddComponent<engine::CharacterSimulation>();
  gm->AddComponent<DefinedSkins>();
  gm->AddComponent<GameManager>();
  engine::Engine::Current().objects().EndBatch();
  engine::GameObject* object =
      engine::World::Instantiate(engine::Template::Load("templates/Hero/Hero.json"), engine::Vector3{0.0f, 20.0f, 0.0f}, 0.0f);
  ASSERT_NE(object, nullptr);
  Hero* hero = object->GetComponent<Hero>();
  ASSERT_NE(hero, nullptr);
  GrappleHook* hook = hero->grappleHook.get();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->hero.get(), hero);
  hook->FireGrapple(hero->inputData);
  for (int i = 0; i < 4; ++i) scene.engine.Frame(hook_test::k_Dt);
  EXPECT_TRUE(hook->isActive());
  const engine::Vector3 p = hook->transform().position();
  EXPECT_NEAR((engine::Vector2{p.x, p.y} - hero->GetRotatedGrapplePoint()).magnitude(), GrappleHook::HOOK_LENGTH, 1e-3f);
  for (int i = 0; i < 12; ++i) scene.engine.Frame(hook_test::k_Dt);
  EXPECT_FALSE(hook->isActive());
}

}  // namespace

namespace {

// The tip takes hold on its own: with a sweep that reacts to nothing, the head still catches
// the anchor it reaches.
TEST(GrappleHookTest, TheTipTakesHoldOfWhatItTouches) {
  HookScene s;
  s.Floor();
  s.hook->triggerMask = 0;
  TestAnchor* anchor = s.Anchor({0.0f, 6.0f});
  s.Frame(10);
  s.Press({0.0f, 1.0f});
  ASSERT_TRUE(s.FrameUntil([&] { return s.hero->currentAnchor == anchor; }, 10));
  s.Frame();
  EXPECT_EQ(s.State(), "GrappleAttach");
  s.hook->grappleHookEnd->triggerMask = 0;
  anchor->attached = false;
  s.Frame(3);
  s.FrameUntil([&] { return s.hero->IsGrounded(); }, 100);
  s.Frame(10);
  s.Press({0.0f, 1.0f});
  s.Frame(8);
  EXPECT_NE(s.hero->currentAnchor, anchor) << "neither mask takes the anchor";
}

}  // namespace
