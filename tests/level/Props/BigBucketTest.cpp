/*
 * Follows a bucket that tips, pours a shot and rights itself on a repeating tween. The tests load
 * the real template, override chosen fields and step frames while watching numberFired, the
 * rotations and the tween handle dripSeq. Between them they cover the timing of two cycles, a
 * second activation, destruction in mid-cycle and timings that cannot form a cycle.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "level/Props/BigBucket.h"
#include "level/Props/Platforms/KinematicSyncedTransform.h"
#include "level/Props/Projectile.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;
using level_test::LevelScene;

namespace {

constexpr const char* k_Bucket = "templates/Level/BigBucket.json";

// Places the bucket through the scene loader instead of by template alone, because a scene
// object's "set" list can override component fields. Returns null when the document yields no root
// object or the root has no BigBucket.
BigBucket* PlaceBucket(Vector2 at, const nlohmann::json& fields) {
  nlohmann::json object = nlohmann::json::object();
  object["name"] = "Bucket";
  object["template"] = k_Bucket;
  object["position"] = nlohmann::json::array({at.x, at.y});
  object["set"] = nlohmann::json::array();
  object["set"].push_back({{"component", "BigBucket"}, {"fields", fields}});
  nlohmann::json document = nlohmann::json::object();
  document["objects"] = nlohmann::json::array();
  document["objects"].push_back(object);
  const std::vector<engine::GameObject*> roots =
      engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), document, "bucket case");
  return roots.empty() ? nullptr : roots.front()->GetComponent<BigBucket>();
}

// Frames until the bucket has released this many shots; the seconds that took, or -1.
float SecondsUntilShot(LevelScene& s, const BigBucket& bucket, int shots, float limit) {
  // Steps before it looks, so the shortest answer is one frame, 0.02 s, even if the shots were
  // already out. With a limit of 5 s it gives up after about 250 frames.
  for (int i = 1; i * level_test::k_Dt <= limit; ++i) {
    s.Frames(1);
    if (bucket.numberFired >= shots) return static_cast<float>(i) * level_test::k_Dt;
  }
  return -1.0f;
}

TEST(BigBucketTest, ItTipsAndPoursAShotDownwardOnAnEndlessCycleAfterOneStartDelay) {
  LevelScene s({-30.0f, 0.0f});
  BigBucket* bucket = PlaceBucket({0.0f, 10.0f}, {{"delayBeforeActivate", 0.7f}});
  ASSERT_NE(bucket, nullptr);
  ASSERT_NE(bucket->bucketPlatform.get(), nullptr);
  ASSERT_NE(bucket->lid.get(), nullptr);
  // Read before any frame has run: building the scene alone must not activate the bucket.
  EXPECT_TRUE(bucket->wasActivated == false) << "starts with the scene";
  s.Frames(1);
  EXPECT_TRUE(bucket->wasActivated);
  EXPECT_FLOAT_EQ(bucket->fireTime, BigBucket::bucketFireTime);

  // The delay, the tip over, then a quarter second of growing.
  const float first = SecondsUntilShot(s, *bucket, 1, 5.0f);
  // 0.7 + 1.5 + 0.25 = 2.45 s. The tolerance of 0.05 takes in the frame already run above and the
  // rounding to whole steps.
  EXPECT_NEAR(first, 0.7f + 1.5f + 0.25f, 0.05f);
  EXPECT_NEAR(bucket->bucketPlatform->transform().localRotation(), BigBucket::tippedAngle, 0.5f);
  EXPECT_NEAR(bucket->lid->transform().localRotation(), BigBucket::lidOpenAngle, 0.5f);
  EXPECT_TRUE(bucket->pourParticles->isEmitting());
  Projectile* shot = bucket->pool[0].get();
  ASSERT_NE(shot, nullptr);
  const float fromY = shot->transform().position().y;
  s.Seconds(0.5f);
  // Falling more than 2 units in half a second needs an average speed above 4 units a second.
  EXPECT_LT(shot->transform().position().y, fromY - 2.0f) << "straight down";
  EXPECT_NEAR(shot->moveDirection.x, 0.0f, 1e-6f);

  // Back upright, and the next cycle without the delay: six seconds later.
  s.Seconds(3.5f);
  // Now 4 s past the first shot. The next one is due at 6 s and needs 1.75 s of tipping and
  // growing, so the bucket should still be upright for about another 0.25 s.
  EXPECT_NEAR(bucket->bucketPlatform->transform().localRotation(), 0.0f, 0.5f);
  EXPECT_FALSE(bucket->pourParticles->isEmitting());
  const float second = SecondsUntilShot(s, *bucket, 2, 8.0f);
  // Time since the first shot is 0.5 + 3.5 + second, so second should be near 2 s for a six-second
  // cycle.
  EXPECT_NEAR(first + 0.5f + 3.5f + second, first + 6.0f, 0.06f);
}

TEST(BigBucketTest, StartedAgainItKeepsItsOneCycle) {
  LevelScene s({-30.0f, 0.0f});
  BigBucket* bucket = PlaceBucket({0.0f, 10.0f}, {{"activateOnStart", false}, {"delayBeforeActivate", 0.0f}});
  ASSERT_NE(bucket, nullptr);
  s.Seconds(3.0f);
  // Three seconds is longer than the 1.75 s a started bucket needs for its first shot, so zero
  // shots shows that it really waited.
  EXPECT_EQ(bucket->numberFired, 0) << "waits to be started";
  bucket->ActivateBigBucket();
  const engine::TweenHandle cycle = bucket->dripSeq;
  bucket->ActivateBigBucket();
  // The same handle means that the second call neither replaced the running tween nor added
  // another.
  EXPECT_EQ(bucket->dripSeq, cycle);
  const float first = SecondsUntilShot(s, *bucket, 1, 5.0f);
  // No start delay here: 1.5 s of tipping and 0.25 s of growing.
  EXPECT_NEAR(first, 1.75f, 0.05f);
}

TEST(BigBucketTest, DestroyedItsCycleDiesWithItAndItsShotsGoToo) {
  LevelScene s({-30.0f, 0.0f});
  BigBucket* bucket = PlaceBucket({0.0f, 10.0f}, {{"delayBeforeActivate", 0.0f}});
  ASSERT_NE(bucket, nullptr);
  s.Seconds(1.0f);
  // The handle and the pool are copied out first, because the bucket's members cannot be read once
  // it is destroyed.
  const engine::TweenHandle cycle = bucket->dripSeq;
  ASSERT_TRUE(cycle.IsActive());
  const std::vector<engine::Ref<Projectile>> shots = bucket->pool;
  engine::World::Destroy(&bucket->gameObject());
  s.Frames(1);
  EXPECT_FALSE(cycle.IsActive());
  // A Ref reads as null once its object is gone, which is how the shots' destruction is seen.
  for (const engine::Ref<Projectile>& shot : shots) EXPECT_EQ(shot.get(), nullptr);
  s.Seconds(8.0f);  // its callbacks would have fired by now
}

TEST(BigBucketTest, ACycleOfNoLengthIsRefusedWithAnError) {
  engine::LogCapture log;
  LevelScene s({-30.0f, 0.0f});
  // Zero and negative durations are combined so that the cycle adds up to no positive length; the
  // bucket must then make no tween at all.
  BigBucket* bucket =
      PlaceBucket({0.0f, 10.0f}, {{"timeToRotate", 0.0f}, {"waitTimeWhileDipped", -1.0f}, {"timeBetweenDrips", 0.0f}});
  ASSERT_NE(bucket, nullptr);
  s.Seconds(1.0f);
  EXPECT_FALSE(bucket->dripSeq.IsActive());
  EXPECT_EQ(bucket->numberFired, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cycle takes no time"));
}

}  // namespace
