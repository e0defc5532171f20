/*
 * Checks the full hero object, built by HeroScene, together with its hook, aimer, followers, skins
 * and the ground it stands on. Most tests bring the hero into a known situation, call it directly
 * or run frames, and compare its public fields before and after. Reset recurs through them: it has
 * to undo death, celebration and touched ground, and leave nothing pointing at removed objects.
 * Where an event must happen an exact number of times, a TouchCounter on the ground object counts
 * the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/skeleton/BoneFollower.h"
#include "flow/Skin.h"
#include "foundation/Util/Constants.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Attributes/Health.h"
#include "hero/GrappleHook.h"
#include "level/CollectableRobot.h"
#include "tests/hero/HeroTestScene.h"

using engine::Vector2;
using engine::Vector3;
using hero_test::HeroScene;

namespace {

std::shared_ptr<AttackData> Punch(int damage) {
  auto attack = std::make_shared<AttackData>();
  attack->damage = damage;
  attack->knockback = {5.0f, 3.0f};
  return attack;
}

// A missing sprite counts as hidden, so tests that expect a visible arrow fail cleanly instead of
// reading through null.
bool AimerShown(const Hero& hero) {
  const engine::SpriteRenderer* sprite = hero.aimerSprite.get();
  return sprite && sprite->enabled();
}

}  // namespace

TEST(HeroTemplate, BuildsTheWholeHeroWithoutErrors) {
  // Created before the scene, so errors logged while the hero is being built are captured too.
  engine::LogCapture log;
  HeroScene s;
  ASSERT_NE(s.hero, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_TRUE(s.object->persistent());
  EXPECT_TRUE(s.hero->grappleHook);
  // The hook must refer back to this very hero, not merely exist.
  EXPECT_EQ(s.hero->grappleHook->hero.get(), s.hero);
  EXPECT_TRUE(s.hero->aimerSprite);
  EXPECT_TRUE(s.hero->hipsFollower);
  ASSERT_TRUE(s.hero->health);
  EXPECT_FALSE(s.hero->health->autoDespawn);
  // Every state of the hero's table is registered, Idling is current.
  for (const char* state : {"Idling", "Running", "Falling", "Rising", "Slipping", "Stunned", "GrappleStart",
                            "GrappleAttach", "Dead", "Interacting"}) {
    EXPECT_TRUE(s.hero->stateMachine->tryStateChangeDels.contains(state)) << state;
  }
  EXPECT_EQ(s.hero->stateMachine->defaultState->GetStateChangeType(), "Idling");
}

TEST(Hero, GrapplePointsSitTwoUnitsAboveTheCentreAlongUp) {
  HeroScene s;
  s.Floor();
  s.Frames(5);
  const Vector2 c = s.hero->GetCenter();
  EXPECT_NEAR(s.hero->GetStaticGrapplePoint().x, c.x, 1e-4f);
  EXPECT_NEAR(s.hero->GetStaticGrapplePoint().y, c.y + 2.0f, 1e-4f);
  // A quarter turn counter-clockwise carries the offset (0, 2) to (-2, 0), so the rotated point
  // moves to the left at the height of the centre.
  s.hero->skeleton->transform().SetLocalRotation(90.0f);  // tilted a quarter turn to the left
  EXPECT_NEAR(s.hero->GetRotatedGrapplePoint().x, c.x - 2.0f, 1e-4f);
  EXPECT_NEAR(s.hero->GetRotatedGrapplePoint().y, c.y, 1e-4f);
}

TEST(Hero, TeleportAndResetRespawnTheHero) {
  HeroScene s;
  // The floor has to reach x = 30, where the hero is expected to stand after the teleport.
  s.Floor(0.0f, 200.0f);
  s.Frames(5);
  // The grapple count, layer, health and velocity are all moved away from their respawn values, so
  // the checks below cannot pass by chance.
  s.hero->unHookedGrapplesInARow = 7;
  s.hero->gameObject().SetLayer(Constants::IGNORE_RAYCAST_LAYER);
  s.hero->health->Hurt(5);
  s.hero->SetVelocity(3.0f, 4.0f);
  s.hero->TeleportToPosition({30.0f, 0.0f, 0.0f});
  s.hero->Reset();
  EXPECT_NEAR(s.hero->transform().position().x, 30.0f, 1e-4f);
  EXPECT_EQ(s.hero->velocity, (Vector2{}));
  EXPECT_EQ(s.hero->health->currentHealth(), s.hero->health->healthMax);
  EXPECT_EQ(s.hero->gameObject().layer(), Constants::CHARACTER_LAYER);
  EXPECT_EQ(s.hero->unHookedGrapplesInARow, 0);
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_FALSE(AimerShown(*s.hero));
  // Runs on for a few frames to show that the new position holds and is not pulled back to the old
  // one.
  s.Frames(5);
  EXPECT_NEAR(s.hero->transform().position().x, 30.0f, 1e-3f);
  EXPECT_TRUE(s.hero->IsGrounded());
}

TEST(Hero, DeathScattersFollowersUntilTheRespawnAndTheHeroCanBeHitAgain) {
  engine::LogCapture log;
  HeroScene s;
  s.Floor();
  s.Frames(5);
  std::vector<engine::Rigidbody2D*> bodies;
  std::vector<engine::Ref<engine::GameObject>> follows;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* g = engine::World::CreateGameObject("bot" + std::to_string(i));
    auto* body = g->AddComponent<engine::Rigidbody2D>();
    // Starts as kinematic so that the change to dynamic at death can be seen.
    body->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    bodies.push_back(body);
    auto* bot = g->AddComponent<CollectableRobot>();
    // The return value is the object this bot is to follow. It is kept in a Ref, which does not
    // dangle if that object goes away.
    follows.push_back(s.hero->PickupRobot(*bot));
  }
  // Each bot follows the one before it; the first follows the hero.
  EXPECT_EQ(follows[0].get(), s.object);
  EXPECT_EQ(follows[1].get(), &bodies[0]->gameObject());
  EXPECT_EQ(follows[2].get(), &bodies[1]->gameObject());

  s.hero->health->Hurt(s.hero->health->currentHealth());  // the health's death event runs the handler
  EXPECT_EQ(s.hero->gameObject().layer(), Constants::IGNORE_RAYCAST_LAYER);
  EXPECT_FALSE(s.hero->attackReciever->enabled());
  EXPECT_FALSE(s.hero->hipsFollower->gameObject().activeSelf());
  for (engine::Rigidbody2D* body : bodies)
    EXPECT_EQ(body->bodyType(), engine::Rigidbody2D::BodyType::Dynamic);
  // Death sets the bodies loose but keeps the list; the reset further down empties it.
  EXPECT_EQ(s.hero->followingRobots.size(), 3u);
  // Without a game manager the death routine cannot start; that is said, not crashed on.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a game manager"));

  // A dead hero ignores hits.
  s.hero->Hit(nullptr, Punch(5), {1.0f, 0.0f});
  EXPECT_EQ(s.hero->health->currentHealth(), 0);

  // The respawn is the teleport followed by the reset, in that order.
  s.hero->TeleportToPosition({0.0f, 0.0f, 0.0f});
  s.hero->Reset();
  EXPECT_TRUE(s.hero->followingRobots.empty());
  EXPECT_TRUE(s.hero->attackReciever->enabled());
  EXPECT_TRUE(s.hero->hipsFollower->gameObject().activeSelf());
  // The same punch that did nothing to the dead hero must now take 5 health, which shows that
  // receiver, health and character accept hits again.
  s.hero->Hit(nullptr, Punch(5), {1.0f, 0.0f});
  EXPECT_EQ(s.hero->health->currentHealth(), s.hero->health->healthMax - 5);
}

TEST(Hero, CelebrationFreezesAndProtectsTheHero) {
  HeroScene s;
  s.Floor();
  s.Frames(5);
  s.hero->Celebrate(true);
  EXPECT_TRUE(s.hero->health->isInvincible());
  EXPECT_FALSE(s.hero->stateMachine->enabled());
  EXPECT_FALSE(s.hero->gravityEnabled());
  EXPECT_EQ(s.Track(Hero::CELEBRATE_TRACK), s.hero->celebrateAnim);
  // Celebration makes the health invincible, so the punch must leave it at its maximum.
  s.hero->Hit(nullptr, Punch(5), {1.0f, 0.0f});
  EXPECT_EQ(s.hero->health->currentHealth(), s.hero->health->healthMax);
  // The respawn reset undoes it.
  s.hero->Reset();
  EXPECT_FALSE(s.hero->health->isInvincible());
  EXPECT_TRUE(s.hero->stateMachine->enabled());
  EXPECT_TRUE(s.hero->gravityEnabled());
  // The celebration track is read one frame after the reset.
  s.Frames(1);
  EXPECT_EQ(s.Track(Hero::CELEBRATE_TRACK), "");
}

TEST(Hero, FaceAimPoseFollowsTheAimAngle) {
  struct Case {
    Vector2 aim;
    bool facingRight;
    // Track time in seconds of the expected pose. The angle runs counter-clockwise from straight
    // up, with one pose for 6 degrees and 30 poses to the second: 270 degrees is pose 45, or 1.5
    // s. Facing left mirrors the angle, so the same aim to the right becomes 90 degrees, pose 15
    // and 0.5 s.
    float time;
  };
  const Case cases[] = {
      {{0.0f, 1.0f}, true, 0.0f},   // straight up
      {{1.0f, 0.0f}, true, 1.5f},   // 270 degrees: pose 45
      {{1.0f, 0.0f}, false, 0.5f},  // 90 degrees: pose 15
  };
  HeroScene s;
  for (const Case& c : cases) {
    s.hero->FaceRight(c.facingRight);
    s.hero->SetFaceAim(c.aim);
    auto entry = s.hero->skeleton->state()->GetCurrent(Hero::FACE_AIM_TRACK);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animationName(), "Aim_Face");
    // A time scale of 0 holds the animation on the chosen pose instead of letting it play on.
    EXPECT_FLOAT_EQ(entry->timeScale, 0.0f);
    EXPECT_NEAR(entry->trackTime, c.time, 1e-5f) << c.aim.x << "," << c.aim.y << " right " << c.facingRight;
  }
  s.hero->SetFaceAim({});
  auto cleared = s.hero->skeleton->state()->GetCurrent(Hero::FACE_AIM_TRACK);
  // A cleared track may have no entry or hold the empty animation; either one means that no aim
  // pose is shown.
  EXPECT_TRUE(!cleared || cleared->isEmptyAnimation());
  // 359 / 6 is 59.8 and is cut to 59, so angles just short of a full turn stay on the last pose
  // instead of reaching a sixtieth.
  EXPECT_NEAR(Hero::AimPoseTime(359.0f), 59.0f / 30.0f, 1e-5f);
}

TEST(Hero, AimArrowShowsOnlyForAnAim) {
  HeroScene s;
  // A zero aim has no direction, so the arrow must stay hidden.
  s.hero->SetAimerPosition({0.0f, 0.0f});
  EXPECT_FALSE(AimerShown(*s.hero));
  s.hero->SetAimerPosition({0.0f, 3.0f});
  EXPECT_TRUE(AimerShown(*s.hero));
  // The arrow's angle is measured from the right, so straight up is 90 degrees, unlike the face
  // pose, where up is 0.
  EXPECT_NEAR(s.hero->aimer->transform().localRotation(), 90.0f, 1e-3f);
  s.hero->SetAimerPosition({1e-6f, 0.0f});  // too short to have a direction
  EXPECT_FALSE(AimerShown(*s.hero));
}

TEST(Hero, AimArrowPointsAlongTheAimWhicheverWayTheHeroFaces) {
  HeroScene s;
  const Vector2 aims[] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}};
  // Turning the hero mirrors its skeleton, so the same aims are tried with both facings to show
  // that the mirroring does not reach the arrow.
  for (const bool facingRight : {true, false}) {
    s.hero->FaceRight(facingRight);
    for (const Vector2 aim : aims) {
      s.hero->SetAimerPosition(aim);
      const engine::SpriteRenderer* arrow = s.hero->aimerSprite.get();
      ASSERT_NE(arrow, nullptr);
      // The arrow's sprite sits ahead of its pivot, so pivot to sprite is where it points.
      const Vector2 pointing =
          (arrow->transform().position() - s.hero->aimer->transform().position()).xy().normalized();
      // Compares unit vectors, so the length of the aim does not matter: (-1, 1) is expected as
      // about (-0.707, 0.707).
      EXPECT_NEAR(pointing.x, aim.normalized().x, 1e-3f) << "aim " << aim.x << "," << aim.y << " right " << facingRight;
      EXPECT_NEAR(pointing.y, aim.normalized().y, 1e-3f) << "aim " << aim.x << "," << aim.y << " right " << facingRight;
    }
  }
}

TEST(Hero, StandingOnAMoverTellsItOnceAndLeavingTellsItOnce) {
  HeroScene s({0.0f, 0.05f});
  engine::BoxCollider2D* mover = s.Box("mover", {0.0f, -0.5f}, {4.0f, 1.0f});
  auto* counter = mover->gameObject().AddComponent<hero_test::TouchCounter>();
  // Its left edge at x = 2 meets the right edge of the mover, and both tops are at height 0. It
  // carries no counter, so stepping onto it ends a touch without starting another.
  s.Box("plain", {4.0f, -0.5f}, {4.0f, 1.0f});
  s.Frames(20);
  ASSERT_TRUE(s.hero->IsGrounded());
  // Still one after 20 frames: standing on the mover must not repeat the start.
  EXPECT_EQ(counter->starts, 1);
  EXPECT_EQ(counter->ends, 0);
  // Straight onto plain ground.
  s.hero->TeleportToPosition({4.0f, 0.05f, 0.0f});
  s.Frames(5);
  EXPECT_EQ(counter->starts, 1);
  EXPECT_EQ(counter->ends, 1);
  // Back on, then off into the air.
  s.hero->TeleportToPosition({0.0f, 0.05f, 0.0f});
  s.Frames(5);
  EXPECT_EQ(counter->starts, 2);
  s.hero->TeleportToPosition({-20.0f, 10.0f, 0.0f});
  // A teleport leaves the character grounded, so it is lifted off explicitly to make this a move
  // into the air.
  s.hero->controller()->ForceNotGrounded();
  s.Frames(3);
  EXPECT_EQ(counter->ends, 2);
  EXPECT_EQ(counter->starts, 2);
}

TEST(Hero, ResetForgetsTheTouchedObjectWithoutCallingIt) {
  HeroScene s({0.0f, 0.05f});
  engine::BoxCollider2D* mover = s.Box("mover", {0.0f, -0.5f}, {4.0f, 1.0f});
  auto* counter = mover->gameObject().AddComponent<hero_test::TouchCounter>();
  s.Frames(10);
  ASSERT_EQ(counter->starts, 1);
  s.hero->Reset();
  EXPECT_FALSE(s.hero->lastIDetectGround);
  EXPECT_FALSE(s.hero->lastDetectGroundTransform);
  // The reset drops its reference silently; a call here would tell the mover about a departure
  // that did not take place by movement.
  EXPECT_EQ(counter->ends, 0);
  // Standing there still, it is a new touch.
  s.Frames(2);
  EXPECT_EQ(counter->starts, 2);
}

TEST(Hero, AGoneTouchListenerIsNeverCalled) {
  HeroScene s({0.0f, 0.05f});
  engine::BoxCollider2D* mover = s.Box("mover", {0.0f, -0.5f}, {4.0f, 1.0f});
  mover->gameObject().AddComponent<hero_test::TouchCounter>();
  s.Frames(10);
  // Makes sure the hero really holds the listener before the mover is destroyed, as the test would
  // prove nothing otherwise.
  ASSERT_TRUE(s.hero->lastIDetectGround);
  engine::World::Destroy(&mover->gameObject());
  s.Frames(10);  // falls: the end of the touch must not reach the destroyed mover
  EXPECT_FALSE(s.hero->lastIDetectGround);
  EXPECT_FALSE(s.hero->IsGrounded());
}

TEST(Hero, NothingOfTheHeroRunsAtTimeScaleZero) {
  HeroScene s({0.0f, 5.0f});
  s.Frames(3);
  const float y = s.hero->transform().position().y;
  const Vector2 v = s.hero->velocity;
  s.engine.time().timeScale = 0.0f;
  // Called directly with a normal step length, so the hero itself has to notice the stopped time;
  // the frames after it cover the usual path.
  s.hero->UpdateBehaviour(hero_test::k_Dt);
  s.Frames(10);
  EXPECT_FLOAT_EQ(s.hero->transform().position().y, y);
  EXPECT_EQ(s.hero->velocity, v);
  s.engine.time().timeScale = 1.0f;
  s.Frames(3);
  // With time running again the hero falls on, which shows that it was paused and not simply at
  // rest.
  EXPECT_LT(s.hero->transform().position().y, y);
}

TEST(Hero, NoClipFlightSwitchesTheBodyOffAndBack) {
  HeroScene s;
  s.Floor();
  s.Frames(5);
  s.hero->SetNoClipMode(true);
  EXPECT_TRUE(s.hero->NoClipMode());
  EXPECT_FALSE(s.hero->controller()->colliderEnabled());
  EXPECT_FALSE(s.hero->health->enabled());
  EXPECT_FALSE(s.hero->stateMachine->enabled());
  // The machine is switched off in this mode, yet Rising must be its current state and the rise
  // animation must be on the body track.
  EXPECT_EQ(s.State(), "Rising");
  EXPECT_EQ(s.Track(Hero::BODY_TRACK), "Rise");
  s.hero->SetNoClipMode(false);
  EXPECT_TRUE(s.hero->controller()->colliderEnabled());
  EXPECT_TRUE(s.hero->health->enabled());
  EXPECT_TRUE(s.hero->gravityEnabled());
}

TEST(Hero, ChangingSkinsReplacesTheAttachmentsAndKeepsTheCordWithoutANewOne) {
  HeroScene s;
  auto gold = std::make_shared<Skin>();
  gold->ID = DefinedSkins::ID::Pixel;
  gold->trailRenderer = engine::Template::Load("templates/Hero/SkinTrail.json");
  gold->footParticles = engine::Template::Load("templates/Hero/DirtDust.json");
  gold->ambientParticles = engine::Template::Load("templates/Hero/GrassDust.json");
  gold->grappleCordMaterial = "CordGold";
  auto plain = std::make_shared<Skin>();
  // This skin has no trail, particles or cord material, so switching to it should remove the
  // attachments but leave the cord as it was.
  plain->ID = DefinedSkins::ID::Normal;

  s.hero->SetSkin(gold);
  ASSERT_TRUE(s.hero->trail);
  // The trail hangs from the hips follower and the foot particles from the skeleton, so each moves
  // with its own part of the hero.
  EXPECT_TRUE(s.hero->trail->transform().IsChildOf(s.hero->hipsFollower->transform()));
  ASSERT_TRUE(s.hero->footParticles);
  EXPECT_TRUE(s.hero->footParticles->transform().IsChildOf(s.hero->skeleton->transform()));
  EXPECT_EQ(s.hero->skinAttachments.size(), 3u);
  EXPECT_EQ(s.hero->CurrentSkin(), gold);
  EXPECT_EQ(s.hero->skeleton->skeleton()->skinName(), "Pixel");
  EXPECT_EQ(s.hero->grappleHook->lineRender->material().name, "CordGold");

  // Copied before the change, because the hero empties its own list and the old objects could not
  // be checked afterwards.
  std::vector<engine::Ref<engine::GameObject>> old = s.hero->skinAttachments;
  s.hero->SetSkin(plain);
  // Nothing points at the old copies, even before they are gone at the end of the frame.
  EXPECT_FALSE(s.hero->trail);
  EXPECT_FALSE(s.hero->footParticles);
  EXPECT_TRUE(s.hero->skinAttachments.empty());
  EXPECT_EQ(s.hero->grappleHook->lineRender->material().name, "CordGold");
  EXPECT_EQ(s.hero->skeleton->skeleton()->skinName(), "Normal");
  // The old copies are removed at the end of a frame, so one has to pass before their handles turn
  // false.
  s.Frames(1);
  for (const auto& o : old) EXPECT_FALSE(o);
  // The reset and the teleport after it find nothing stale to touch.
  s.hero->TeleportToPosition({1.0f, 1.0f, 0.0f});
  s.hero->Reset();
  s.hero->ToggleFootParticles(true);
}
