/*
 * Poses one figure loaded from a content JSON file and checks the bones, events and attachments
 * that come out. The fixture builds an engine, an object and an initialized animation component,
 * and the tests queue animations on its track state. They then advance time in one of two ways:
 * whole engine frames, or a direct UpdateAnimation on the component when an exact step matters.
 * Bone rotations are read as local values, and the bones' world positions are in the skeleton's
 * own space until the object's transform is applied. Two further suites load a damaged document
 * and an authored scene without the fixture.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogLevel.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// Absolute tolerance, in degrees for rotations and in units for positions. Several checks after
// blended or repeated steps pass a wider one of their own.
constexpr float k_Tol = 1e-4f;

// The static local loads the file on the first call, and later calls share that one const object,
// so a test cannot alter the figure for the next. A failed load is kept as well: the null is
// returned again and SetUp stops each fixture test at its first assertion.
std::shared_ptr<const SkeletonData> Figure() {
  static auto data = SkeletonData::Load(Paths::ContentFile("skeletons/test-figure.json"));
  return data;
}

// A figure on an object, posed through the real frame loop.
class SkeletonTest : public ::testing::Test {
 protected:
  // The engine member is already built when this runs. The order below matters: the component
  // needs its object, and the state pointer is fetched after Initialize has succeeded. A failed
  // ASSERT here keeps the test body from running with null pointers.
  void SetUp() override {
    ASSERT_TRUE(Figure());
    object = World::CreateGameObject("Figure");
    anim = object->AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(anim->Initialize(Figure()));
    state = anim->state();
  }
  // Gives the local rotation, relative to the parent bone, not the world one. The name must exist
  // in the figure, because the lookup result is dereferenced at once.
  float BoneRotation(const char* name) const { return anim->FindBone(name)->rotation; }
  // Steps the whole engine, so the global time scale applies; the tests that change that scale
  // depend on this path. Direct calls to UpdateAnimation advance the one component.
  void Run(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }

  // Declared first, so it is destroyed last; the pointers below do not own what they point at.
  Engine engine;
  GameObject* object = nullptr;
  SkeletonAnimation* anim = nullptr;
  AnimationState* state = nullptr;
};

TEST_F(SkeletonTest, ContentFigureLoadsWithItsHierarchyAnimationsAndSkins) {
  const SkeletonData& d = *Figure();
  ASSERT_EQ(d.bones.size(), 6u);
  // Parents are stored as indices into bones, the same kind of number that FindBone returns, so
  // the two can be compared directly.
  EXPECT_EQ(d.bones[static_cast<std::size_t>(d.FindBone("hand"))].parent, d.FindBone("arm"));
  EXPECT_FLOAT_EQ(d.AnimationDuration("Walk"), 1.0f);
  EXPECT_FLOAT_EQ(d.AnimationDuration("Attack"), 0.5f);
  EXPECT_NE(d.FindSkin("Red"), nullptr);
  EXPECT_EQ(anim->FindSlot("hitbox")->attachment(), nullptr);  // empty in the setup pose
  EXPECT_EQ(anim->FindSlot("head")->attachment()->type, SkeletonAttachment::Type::Circle);
}

TEST_F(SkeletonTest, PoseAtKeyframesAndBetween) {
  state->SetAnimation(0, "Walk", true);
  struct Case {
    // A step from the previous case, not a time on the track: the cases land on 0.25, 0.5, 0.75,
    // 1.0 and 1.125.
    float time;
    float hipRotation;
    float hipY;
  };
  // Key values at 0, 0.5 and 1; linear between; the loop wraps at 1.
  const Case cases[] = {{0.25f, 5.0f, 1.05f}, {0.25f, 10.0f, 1.1f}, {0.25f, 5.0f, 1.05f}, {0.25f, 0.0f, 1.0f}, {0.125f, 2.5f, 1.025f}};
  // The cases share one running track, so their order matters. The last one is at 1.125, which
  // wraps to 0.125, a quarter of the way to the key at 0.5: 10 * 0.25 = 2.5 degrees and 1 + 0.1 *
  // 0.25 = 1.025.
  for (const Case& c : cases) {
    engine.Frame(c.time);
    EXPECT_NEAR(BoneRotation("hip"), c.hipRotation, 1e-3f);
    EXPECT_NEAR(anim->FindBone("hip")->y, c.hipY, 1e-4f);
  }
  // Unkeyed bones keep the setup pose; a stepped key holds until the next.
  state->SetAnimation(0, "Attack", false);
  // At 0.1 s the arm's rotation has not moved although its scale has; by 0.2 s the rotation has
  // jumped the full 90 degrees with nothing in between.
  anim->UpdateAnimation(0.1f);
  EXPECT_FLOAT_EQ(BoneRotation("arm"), -90.0f);
  EXPECT_NEAR(anim->FindBone("arm")->scaleX, 1.25f, k_Tol);
  anim->UpdateAnimation(0.1f);
  EXPECT_FLOAT_EQ(BoneRotation("arm"), 0.0f);  // -90 setup + 90
  anim->UpdateAnimation(1.0f);                  // past the end: the last key holds
  EXPECT_FLOAT_EQ(BoneRotation("arm"), 0.0f);
  EXPECT_FLOAT_EQ(BoneRotation("torso"), 0.0f);
}

TEST_F(SkeletonTest, CrossfadeBlendsOutTheOldAndInTheNewThenLayersHigherTracks) {
  state->SetAnimation(0, "Idle", true);
  anim->UpdateAnimation(0.5f);
  EXPECT_NEAR(BoneRotation("torso"), 10.0f, k_Tol);
  auto walk = state->SetAnimation(0, "Walk", true);
  // Set on the returned entry before the next update, so the whole fade uses it. Idle keeps
  // running while it fades out: it moves from 0.5 to 0.75, where it gives torso 5 and no longer
  // 10.
  walk->mixDuration = 0.5f;
  anim->UpdateAnimation(0.25f);
  // Idle alone would give torso 5, Walk alone hip 5; half way through the fade each shows half.
  EXPECT_NEAR(BoneRotation("torso"), 2.5f, 1e-3f);
  EXPECT_NEAR(BoneRotation("hip"), 2.5f, 1e-3f);
  // The fade has now run its full 0.5 s. Idle adds nothing more and is unlinked from the new
  // entry, and Walk stands at its 0.5 key with hip 10.
  anim->UpdateAnimation(0.25f);
  EXPECT_NEAR(BoneRotation("torso"), 0.0f, 1e-3f);
  EXPECT_NEAR(BoneRotation("hip"), 10.0f, 1e-3f);
  EXPECT_EQ(walk->mixingFrom, nullptr);

  // A higher track poses only what it keys, over the track below, by its alpha.
  auto aim = state->SetAnimation(1, "Aim", false);
  anim->UpdateAnimation(0.5f);  // walk 1.0 (hip 0), aim 0.5 (arm -90 + -45)
  EXPECT_NEAR(BoneRotation("arm"), -135.0f, 1e-3f);
  EXPECT_NEAR(BoneRotation("hip"), 0.0f, 1e-3f);
  aim->alpha = 0.5f;
  // A step of zero poses again without moving time. Aim stays at 0.5 s with its offset of -45, and
  // alpha 0.5 lets half of it through: -90 - 22.5 = -112.5.
  anim->UpdateAnimation(0.0f);
  EXPECT_NEAR(BoneRotation("arm"), -112.5f, 1e-3f);

  // Empty animation: the track fades to the pose below it and then clears.
  state->SetEmptyAnimation(1, 0.2f);
  anim->UpdateAnimation(0.1f);
  // Aim at 0.6 s gives -126, shown at its alpha 0.5 (-108), half faded to the track below (-90).
  EXPECT_NEAR(BoneRotation("arm"), -99.0f, 1e-2f);
  // The 0.2 s fade is complete, so track 1 has no current entry, while track 0 still holds the
  // same Walk entry.
  anim->UpdateAnimation(0.1f);
  EXPECT_NEAR(BoneRotation("arm"), -90.0f, 1e-3f);
  EXPECT_EQ(state->GetCurrent(1), nullptr);
  EXPECT_EQ(state->GetCurrent(0), walk);
}

TEST_F(SkeletonTest, LoopingCompletesEachCycleAndEventsFireOncePerPass) {
  std::vector<std::string> log;
  state->Complete.Add(this, [&](TrackEntry& e) { log.push_back("complete " + e.animationName()); });
  // Complete and Event keep separate listener lists, so the same key can be used on both. Both
  // write to one log, which lets the test check their order relative to each other.
  state->Event.Add(this, [&](TrackEntry&, const SkeletonEvent& ev) { log.push_back(ev.name); });
  state->SetAnimation(0, "Walk", true);
  // The 21st frame carries the track clearly past 2.0, so the second completion does not hang on
  // how twenty additions of 0.1 round. The next footstep would be due at 2.25 and stays out of the
  // log.
  Run(21, 0.1);  // 2.1 s
  EXPECT_EQ(log, (std::vector<std::string>{"footstep", "footstep", "complete Walk", "footstep", "footstep", "complete Walk"}));

  log.clear();
  state->SetAnimation(0, "Attack", false);
  // Two seconds on a half-second animation that does not loop: holding the last key must not
  // repeat the completion or the event.
  Run(20, 0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"projectile", "complete Attack"}));
}

TEST_F(SkeletonTest, EventFiresInTheFrameThatPassesItsTimeWhateverTheFrameLength) {
  std::vector<float> at;
  state->Event.Add(this, [&](TrackEntry& e, const SkeletonEvent& ev) {
    EXPECT_EQ(ev.name, "footstep");
    // The track time keeps counting over loops, unlike the time stored in the event, which is the
    // key's place within one cycle.
    at.push_back(e.trackTime);
  });
  state->SetAnimation(0, "Walk", true);
  anim->UpdateAnimation(0.25f);  // reaches 0.25 exactly: not passed yet
  EXPECT_TRUE(at.empty());
  // 0.2501 is now past the key at 0.25, so the event fires; the following step to 0.4501 must not
  // fire it again.
  anim->UpdateAnimation(0.0001f);
  ASSERT_EQ(at.size(), 1u);
  anim->UpdateAnimation(0.2f);
  EXPECT_EQ(at.size(), 1u);

  // One long step over a loop boundary fires both of the passed events, in order, once.
  at.clear();
  std::vector<float> eventTimes;
  // Adding under a key that is already present replaces its listener, so from here on the list
  // called at no longer grows.
  state->Event.Add(this, [&](TrackEntry&, const SkeletonEvent& ev) { eventTimes.push_back(ev.time); });
  anim->UpdateAnimation(0.6f);  // 0.4501 -> 1.0501: passes 0.75 only
  anim->UpdateAnimation(0.3f);  // -> 1.3501: passes 1.25
  // The second value is 0.25 and not 1.25, because an event reports its key time inside the cycle
  // while the track stands at 1.3501.
  EXPECT_EQ(eventTimes, (std::vector<float>{0.75f, 0.25f}));

  // Event values come from the data.
  SkeletonEvent seen;
  // This replaces the listener again, which is needed here: the first one expects nothing but
  // footsteps and would fail on the projectile. The event is copied so its values can be read
  // after the update.
  state->Event.Add(this, [&](TrackEntry&, const SkeletonEvent& ev) { seen = ev; });
  state->SetAnimation(0, "Attack", false);
  anim->UpdateAnimation(0.3f);
  EXPECT_EQ(seen.name, "projectile");
  EXPECT_EQ(seen.intValue, 1);
  EXPECT_FLOAT_EQ(seen.floatValue, 2.5f);
  EXPECT_EQ(seen.stringValue, "spark");
}

TEST_F(SkeletonTest, SubscriptionIsIdempotentAndListenersMayChangeTracks) {
  int completes = 0;
  auto handler = [&](TrackEntry&) { ++completes; };
  state->Complete.Add(this, handler);
  // Same key, same event: the count below stays at one, and a completion raises the counter once
  // instead of twice.
  state->Complete.Add(this, handler);
  state->Complete.Remove(&completes);  // never added: nothing happens
  EXPECT_EQ(state->Complete.size(), 1u);
  // Replaying from inside the completion is safe.
  state->Complete.Add(&completes, [&](TrackEntry& e) {
    if (completes < 3) state->SetAnimation(e.trackIndex, "Attack", false);
  });
  state->SetAnimation(0, "Attack", false);
  // 2 s leaves room for three runs of half a second each.
  Run(20, 0.1);
  EXPECT_EQ(completes, 3);
  state->Complete.Remove(this);
  // Removing a key that is already gone changes nothing, and the replaying listener under the
  // other key stays.
  state->Complete.Remove(this);
  EXPECT_EQ(state->Complete.size(), 1u);
}

TEST_F(SkeletonTest, PosingByTimeAtTimeScaleZeroHoldsThePose) {
  auto aim = state->SetAnimation(1, "Aim", false);
  // With its own scale at zero the entry does not advance, so the track time written by hand is
  // the time that gets posed. Running three frames for each value shows that the pose does not
  // drift.
  aim->timeScale = 0.0f;
  for (const float t : {0.0f, 0.5f, 1.0f, 2.0f}) {
    aim->trackTime = t;
    Run(3, 1.0 / 60);
    // The arm's setup angle of -90 plus Aim's offset, which rises from -90 by 90 degrees a second:
    // t = 0 gives -180, t = 0.5 gives -135 and t = 2 gives 0.
    EXPECT_NEAR(BoneRotation("arm"), -90.0f + (-90.0f + 90.0f * t), 1e-3f) << t;
  }
}

TEST_F(SkeletonTest, GameTimeScaleZeroFreezesTheSkeletonUnlessItRunsOnRealTime) {
  auto walk = state->SetAnimation(0, "Walk", true);
  // This is set through a static call and not on the fixture's engine, so the test puts it back to
  // 1 at its end.
  Time::SetTimeScale(0.0f);
  Run(5, 0.1);
  EXPECT_FLOAT_EQ(walk->trackTime, 0.0f);
  anim->useUnscaledTime = true;
  // The track was still at 0 after the frozen frames, so five steps of 0.1 bring it to 0.5, the
  // key with hip 10.
  Run(5, 0.1);
  EXPECT_NEAR(walk->trackTime, 0.5f, 1e-4f);
  EXPECT_NEAR(BoneRotation("hip"), 10.0f, 1e-3f);
  Time::SetTimeScale(1.0f);
}

TEST_F(SkeletonTest, QueuedEntriesStartAfterTheirDelay) {
  state->SetAnimation(0, "Attack", false);
  auto empty = state->AddEmptyAnimation(0, 0.2f, 0.0f);  // starts at 0.5 - 0.2
  EXPECT_FLOAT_EQ(empty->delay, 0.3f);
  // This delay counts from the start of the empty entry, so Walk is due at 0.3 + 0.1 = 0.4. The
  // updates below stop at 0.25, 0.35 and 0.45, one inside each entry's turn.
  auto walk = state->AddAnimation(0, "Walk", true, 0.1f);
  anim->UpdateAnimation(0.25f);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "Attack");
  anim->UpdateAnimation(0.1f);
  EXPECT_EQ(state->GetCurrent(0), empty);
  anim->UpdateAnimation(0.1f);
  EXPECT_EQ(state->GetCurrent(0), walk);
  // The part of the step beyond the start time is not lost: 0.45 - 0.4 leaves Walk at 0.05.
  EXPECT_NEAR(walk->trackTime, 0.05f, 1e-4f);

  LogCapture capture;
  // An unknown name yields null and a warning, and the entry that was playing stays current.
  EXPECT_EQ(state->SetAnimation(0, "NoSuchMove", true), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchMove"));
  EXPECT_EQ(state->GetCurrent(0), walk);
}

TEST_F(SkeletonTest, SkinSwitchRestoresSetupSlotsAndFallsBackToDefault) {
  Slot* torso = anim->FindSlot("torso");
  // Copied by value, because the slot shows another attachment once the skin has changed.
  const Color blue = torso->attachment()->color;
  anim->skeleton()->SetAttachment("torso", "");
  ASSERT_TRUE(anim->SetSkin("Red"));
  ASSERT_NE(torso->attachment(), nullptr);
  EXPECT_FLOAT_EQ(torso->attachment()->color.r, 0.85f);
  EXPECT_NE(torso->attachment()->color, blue);
  EXPECT_EQ(anim->FindSlot("head")->attachment()->type, SkeletonAttachment::Type::Circle);  // from the default skin

  LogCapture capture;
  // A failed switch must leave the earlier skin in force, which the last check confirms.
  EXPECT_FALSE(anim->SetSkin("Plaid"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Plaid"));
  EXPECT_EQ(anim->skeleton()->skinName(), "Red");
}

TEST_F(SkeletonTest, BoneWorldTransformsFollowTheHierarchyAndTheObject) {
  Skeleton& s = *anim->skeleton();
  Bone* hip = s.FindBone("hip");
  Bone* torso = s.FindBone("torso");
  Bone* hand = s.FindBone("hand");
  // Setup: arm at torso (0, 1.2) + (0.3, 0.7), pointing down; the hand 0.5 along it.
  EXPECT_NEAR(hand->worldPosition().x, 0.3f, k_Tol);
  EXPECT_NEAR(hand->worldPosition().y, 1.9f - 0.5f, k_Tol);
  // Writing a local angle moves nothing until UpdateWorldTransform runs. The torso sits 0.2 above
  // the hip at (0, 1), so a quarter turn swings it to (-0.2, 1).
  hip->rotation = 90.0f;
  s.UpdateWorldTransform();
  EXPECT_NEAR(torso->worldPosition().x, -0.2f, k_Tol);
  EXPECT_NEAR(torso->worldPosition().y, 1.0f, k_Tol);
  EXPECT_NEAR(torso->worldRotation(), 90.0f, k_Tol);

  // The object places and flips the skeleton.
  object->transform().SetPosition({10, 5});
  object->transform().SetLocalScale({-1, 1, 1});
  // Takes back the hip's quarter turn, so the hand is at (0.3, 1.4) in skeleton space again. The
  // object then mirrors x and adds (10, 5), which gives (9.7, 6.4).
  s.SetBonesToSetupPose();
  s.UpdateWorldTransform();
  EXPECT_NEAR(anim->BoneWorldPosition(*hand).x, 10.0f - 0.3f, k_Tol);
  EXPECT_NEAR(anim->BoneWorldPosition(*hand).y, 6.4f, k_Tol);

  // The world-pose callback can aim a bone and read where its child lands this frame.
  Vector2 handSeen;
  // Runs after the animation has posed the bones. The second UpdateWorldTransform is needed
  // because turning the arm does not move the hand until the transforms are worked out again; then
  // the hand lies at 0.3 + 0.5 = 0.8.
  Subscription sub(anim->UpdateWorld, std::function<void(SkeletonAnimation&)>([&](SkeletonAnimation& a) {
                     a.FindBone("arm")->SetWorldRotation(0.0f);
                     a.skeleton()->UpdateWorldTransform();
                     handSeen = a.FindBone("hand")->worldPosition();
                   }));
  GameObject* followerObject = World::CreateGameObject("HandFollower");
  auto* follower = followerObject->AddComponent<BoneFollower>();
  follower->skeletonAnimation = Ref<SkeletonAnimation>(anim);
  follower->boneName = "hand";
  follower->followBoneRotation = false;
  // One frame has to do it all in order: pose, callback, then follower. A follower that ran before
  // the callback would still sit at the hand's old place and not at (10 - 0.8, 5 + 1.9).
  Run(1, 1.0 / 60);
  EXPECT_NEAR(handSeen.x, 0.8f, k_Tol);
  EXPECT_NEAR(handSeen.y, 1.9f, k_Tol);
  EXPECT_NEAR(followerObject->transform().position().x, 10.0f - 0.8f, k_Tol);
  EXPECT_NEAR(followerObject->transform().position().y, 6.9f, k_Tol);

  // A skeleton-space point set from the world lands there.
  sub.Reset();
  Bone* head = s.FindBone("head");
  // SetWorldPosition takes skeleton space, so the object's transform is undone first: (9, 7) less
  // (10, 5) is (-1, 2), and the mirrored x makes it (1, 2).
  head->SetWorldPosition(anim->WorldToSkeleton({9.0f, 7.0f, 0.0f}));
  s.UpdateWorldTransform();
  EXPECT_NEAR(anim->BoneWorldPosition(*head).x, 9.0f, k_Tol);
  EXPECT_NEAR(anim->BoneWorldPosition(*head).y, 7.0f, k_Tol);
}

// Bones keep the sine and cosine of their last angle. Whatever angles came before, a bone must
// land exactly where a skeleton meeting its pose for the first time puts it, down to the sign of
// a zero (-0 and +0 degrees have sines of opposite sign).
TEST_F(SkeletonTest, ABoneLandsExactlyWhereAFreshSkeletonPutsItWhateverAnglesCameBefore) {
  // Compares raw bits, because == treats -0 and +0 as equal and would hide the difference this
  // test is about.
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  Skeleton& s = *anim->skeleton();
  // The order is the point: 30 twice reuses a kept angle, and the step from -0 to 0 compares equal
  // as floats yet needs a new sine. The later values return to angles seen before.
  const float angles[] = {30.0f, 30.0f, -0.0f, 0.0f, -0.0f, 90.0f, 30.0f, 0.0f};
  for (const float angle : angles) {
    SCOPED_TRACE("root at " + std::to_string(angle) + (std::signbit(angle) ? " (negative zero)" : ""));
    s.FindBone("root")->rotation = angle;
    // The opposite sign puts both kinds of zero into the same pose, one on the root and one
    // further down.
    s.FindBone("arm")->rotation = -angle;
    s.UpdateWorldTransform();
    Skeleton fresh(Figure());
    // Carries over the pose to a skeleton that has met no earlier angles, so a stale sine in the
    // first one shows up as a difference.
    fresh.ApplyPose(s.CapturePose());
    fresh.UpdateWorldTransform();
    for (std::size_t i = 0; i < s.bones().size(); ++i) {
      const Bone& seen = s.bones()[i];
      const Bone& first = fresh.bones()[i];
      SCOPED_TRACE(seen.name());
      EXPECT_EQ(bits(seen.worldRotation()), bits(first.worldRotation()));
      EXPECT_EQ(bits(seen.worldPosition().x), bits(first.worldPosition().x));
      EXPECT_EQ(bits(seen.worldPosition().y), bits(first.worldPosition().y));
      // A point away from the bone's origin also brings in the bone's own axes, which its position
      // alone does not show.
      EXPECT_EQ(bits(seen.LocalToWorld({1.0f, 2.0f}).x), bits(first.LocalToWorld({1.0f, 2.0f}).x));
      EXPECT_EQ(bits(seen.LocalToWorld({1.0f, 2.0f}).y), bits(first.LocalToWorld({1.0f, 2.0f}).y));
    }
  }
}

TEST_F(SkeletonTest, BoundingBoxFollowsItsKeyedAttachment) {
  auto* box = object->AddComponent<BoundingBoxFollower>();
  box->skeletonAnimation = Ref<SkeletonAnimation>(anim);
  box->slotName = "hitbox";
  std::vector<Vector2> polygon;
  // Nothing is keyed yet and the slot is empty in the setup pose, so there is no polygon to
  // report.
  EXPECT_FALSE(box->CurrentPolygon(polygon));
  state->SetAnimation(0, "Attack", false);
  anim->UpdateAnimation(0.3f);  // arm straight out (0 degrees), hitbox on
  ASSERT_TRUE(box->CurrentPolygon(polygon));
  ASSERT_EQ(polygon.size(), 4u);
  // Hand at (0.3 + 0.5 * 1.5, 1.9) with the arm scaled 1.5 along x.
  EXPECT_NEAR(polygon[0].x, 1.05f, 1e-3f);
  EXPECT_NEAR(polygon[0].y, 1.7f, 1e-3f);
  EXPECT_NEAR(polygon[2].x, 1.05f + 0.9f, 1e-3f);
  anim->UpdateAnimation(0.15f);  // the key at 0.4 clears it
  EXPECT_FALSE(box->CurrentPolygon(polygon));
}

TEST(SkeletonDataTest, DamagedDocumentsAreReportedAndWhatIsUsableIsKept) {
  const auto document = nlohmann::json::parse(R"({
    "bones": [{"name": "root"}, {"name": "child", "parent": "ghost", "x": "far"}, {"name": "root"}, 7],
    "slots": [{"name": "s", "bone": "nowhere"}],
    "skins": {"default": {"s": {"a": {"type": "spline"}, "b": {"type": "polygon", "vertices": [[0, 0]]}}}},
    "animations": {"Bad": {"bones": {"ghost": {}}, "events": [{"time": 0, "name": "boom"}], "duration": -1}}
  })");
  LogCapture capture;
  auto data = SkeletonData::FromJson(document, "broken.json");
  ASSERT_NE(data, nullptr);
  // Four entries are listed: the second root and the bare number are dropped, and the child stays
  // despite its bad parent and x.
  EXPECT_EQ(data->bones.size(), 2u);
  // An unknown parent becomes -1, the index for none, so the child stands as a root.
  EXPECT_EQ(data->bones[1].parent, -1);
  // The slot is kept although its bone does not exist, so code that uses slots has to cope with
  // that.
  EXPECT_EQ(data->slots.size(), 1u);
  EXPECT_TRUE(data->FindSkin("default")->attachments.empty());
  ASSERT_NE(data->FindAnimation("Bad"), nullptr);
  // Each text is a fragment of one expected error, which shows that loading goes on after the
  // first problem and reports the later ones as well.
  for (const char* text : {"ghost", "bones/1/x", "second bone", "nowhere", "spline", "3 vertices", "boom", "negative"}) {
    EXPECT_TRUE(capture.Contains(LogLevel::Error, text)) << text;
  }
  Skeleton skeleton(data);  // usable, if plain
  EXPECT_NE(skeleton.FindBone("child"), nullptr);

  // With no bones to build from there is nothing to keep, so these cases return null instead of
  // partial data.
  EXPECT_EQ(SkeletonData::FromJson(nlohmann::json::array(), "list.json"), nullptr);
  EXPECT_EQ(SkeletonData::FromJson(nlohmann::json::parse(R"({"bones": []})"), "empty.json"), nullptr);
  EXPECT_EQ(SkeletonData::Load("/nonexistent/figure.json"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/figure.json"));
}

}  // namespace

namespace {

TEST(SkeletonSceneTest, AnAuthoredSkeletonLoadsPlaysAndIsFollowed) {
  Engine engine;
  LogCapture log;
  auto roots = SceneLoader::BuildScene(engine.objects(), nlohmann::json::parse(R"({"objects": [
    {"name": "Figure", "id": "figure", "position": [2, 0, 0], "components": [
      {"type": "SkeletonAnimation", "skeletonDataFile": "skeletons/test-figure.json", "initialSkinName": "Red",
       "animationName": "Walk", "loop": true, "timeScale": 2}]},
    {"name": "HeadTop", "components": [
      {"type": "BoneFollower", "skeletonAnimation": "figure", "boneName": "head", "followBoneRotation": false}]},
    {"name": "Broken", "components": [{"type": "SkeletonAnimation", "skeletonDataFile": "skeletons/missing.json"}]}
  ]})"), "figure-scene");
  ASSERT_EQ(roots.size(), 3u);
  auto* anim = roots[0]->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(anim->valid());
  EXPECT_EQ(anim->skeleton()->skinName(), "Red");
  // A missing data file leaves the component on its object but not valid, and the rest of the
  // scene is still built.
  EXPECT_FALSE(roots[2]->GetComponent<SkeletonAnimation>()->valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "skeletons/missing.json"));
  engine.Frame(0.125);  // at time scale 2: a quarter of the walk
  EXPECT_NEAR(anim->state()->GetCurrent(0)->trackTime, 0.25f, 1e-4f);
  EXPECT_NEAR(anim->FindBone("hip")->rotation, 5.0f, 1e-3f);
  // Read after the frame, so the follower must have used this frame's pose; one that lagged a
  // frame would miss the moving head.
  const Vector3 head = anim->BoneWorldPosition(*anim->FindBone("head"));
  EXPECT_NEAR(roots[1]->transform().position().x, head.x, 1e-4f);
  EXPECT_NEAR(roots[1]->transform().position().y, head.y, 1e-4f);
  engine.Frame(0.1);  // the broken one keeps quiet and harmless
}

}  // namespace
