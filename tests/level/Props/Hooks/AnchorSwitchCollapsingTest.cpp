/*
 * Checks an anchor that shakes when hooked, then drops off its plate as a physics body, signals
 * its collapse, and explodes on landing. FallingAnchorScene hangs it on a holder above a floor and
 * records the signals in a list, so the tests can compare the count as well as the value. One test
 * follows the fall, one the regrowth and a second collapse, and one a release that cuts the shake
 * short. The anchor's parent, layer, body type and trigger flag change together on falling and
 * must return together on regrowth.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "foundation/Util/Constants.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "level/Props/Hooks/AnchorSwitchCollapsing.h"
#include "tests/level/Props/Hooks/AnchorTestScene.h"

using anchor_test::AnchorScene;
using engine::Vector2;

namespace {

constexpr const char* k_Template = "templates/Level/AnchorSwitchCollapsing.json";
constexpr int k_GroundLayer = 11;

// A collapsing switch anchor hung on a holder object above a floor, with what it sends.
struct FallingAnchorScene {
  AnchorScene s;
  engine::GameObject* holder = nullptr;
  AnchorSwitchCollapsing* anchor = nullptr;
  std::vector<bool> sent;
  Vector2 plateAt{};

  FallingAnchorScene() {
    engine::BoxCollider2D* floor = s.scene.Box("floor", {20.0f, -4.0f}, {10.0f, 1.0f});
    floor->gameObject().SetLayer(k_GroundLayer);
    holder = s.scene.Object("Holder", {20.0f, 0.0f});
    engine::GameObject* object = s.Place(k_Template, {0.0f, 0.0f});
    // Passing false keeps the local values instead of the world position; the next line then sets
    // the local place under the holder.
    object->transform().SetParent(&holder->transform(), false);
    object->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    // Created under its holder, as a scene would have it.
    anchor = object->GetComponent<AnchorSwitchCollapsing>();
    // Set by hand because the anchor was placed before it had a holder. Regrowth must bring it
    // back to this parent and position.
    anchor->startingParent = holder;
    anchor->startingPos = {0.0f, 2.0f};
    // The listener captures this scene's address, so the scene has to stay where it was built for
    // as long as the anchor can signal.
    anchor->OnCollapsed.AddListener([this](bool value) { sent.push_back(value); });
    plateAt = anchor->bgSprite->transform().position().xy();
    s.Frames(1);
  }
};

TEST(AnchorSwitchCollapsingTest, HookedItShakesThenFallsAsABodyAndSaysSoOnce) {
  FallingAnchorScene f;
  AnchorSwitchCollapsing& anchor = *f.anchor;
  EXPECT_TRUE(anchor.col->isTrigger);
  EXPECT_FLOAT_EQ(anchor.rigid->gravityScale(), 0.25f);
  anchor.AttachWhip(*f.s.hero);  // hooked from afar: the hero stays where it is
  // Still shaking at 45 frames and fallen by 55, so the shake has to end between the two.
  f.s.Frames(45);
  EXPECT_TRUE(f.sent.empty()) << "still shaking";
  EXPECT_EQ(anchor.rigid->bodyType(), engine::Rigidbody2D::BodyType::Kinematic);

  f.s.Frames(10);
  EXPECT_EQ(f.sent, std::vector<bool>{true});
  EXPECT_EQ(anchor.gameObject().layer(), AnchorSwitchCollapsing::fallingLayer);
  EXPECT_FALSE(anchor.col->isTrigger);
  EXPECT_EQ(anchor.rigid->bodyType(), engine::Rigidbody2D::BodyType::Dynamic);
  EXPECT_EQ(anchor.transform().parent(), nullptr);
  EXPECT_EQ(anchor.bgSprite->transform().parent(), &f.holder->transform()) << "the plate stays";
  // The plate was a child of the shaking anchor until the drop, so it may come to rest slightly
  // off its starting place.
  EXPECT_NEAR(anchor.bgSprite->transform().position().x, f.plateAt.x, 0.31f);
  EXPECT_NEAR(anchor.bgSprite->transform().position().y, f.plateAt.y, 0.31f);
  EXPECT_FALSE(anchor.isDestroyed);

  // It falls onto the floor and explodes there, without a second signal.
  for (int i = 0; i < 200 && !anchor.isDestroyed; ++i) f.s.Frames(1);
  // The loop above also ends after 200 frames, so this tells an explosion from a fall that never
  // ended.
  ASSERT_TRUE(anchor.isDestroyed);
  // It started at 2, so a height below 0 shows that it really fell before exploding.
  EXPECT_LT(anchor.transform().position().y, 0.0f);
  EXPECT_EQ(f.sent, std::vector<bool>{true});
  EXPECT_EQ(anchor.GetWhipHookType(), WhipHookType::Break);
  EXPECT_FALSE(anchor.anchorSprite->enabled());
  EXPECT_FALSE(anchor.rigid->simulated()) << "the hidden ball no longer blocks anything";
}

TEST(AnchorSwitchCollapsingTest, ItGrowsBackOnItsPlateAndCanCollapseAndSignalAgain) {
  FallingAnchorScene f;
  AnchorSwitchCollapsing& anchor = *f.anchor;
  anchor.regenerateTime = 1.0f;
  anchor.AttachWhip(*f.s.hero);
  for (int i = 0; i < 300 && !anchor.isDestroyed; ++i) f.s.Frames(1);
  ASSERT_TRUE(anchor.isDestroyed);
  f.s.Frames(52);

  ASSERT_FALSE(anchor.isDestroyed);
  EXPECT_EQ(anchor.transform().parent(), &f.holder->transform());
  EXPECT_FLOAT_EQ(anchor.transform().localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(anchor.transform().localPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(anchor.transform().rotation(), 0.0f);
  // The plate was handed to the holder for the fall and has to come back under the anchor with no
  // offset, or the next shake would leave it behind.
  EXPECT_EQ(anchor.bgSprite->transform().parent(), &anchor.transform());
  EXPECT_EQ(anchor.bgSprite->transform().localPosition(), engine::Vector3::zero());
  EXPECT_EQ(anchor.gameObject().layer(), Constants::WHIPPABLE_LAYER);
  EXPECT_EQ(anchor.rigid->bodyType(), engine::Rigidbody2D::BodyType::Kinematic);
  EXPECT_TRUE(anchor.rigid->simulated());
  EXPECT_TRUE(anchor.col->isTrigger);
  // This flag has to be cleared, or the second collapse would send nothing.
  EXPECT_FALSE(anchor.eventFired);

  f.s.Frames(30);
  EXPECT_EQ(anchor.GetWhipHookType(), WhipHookType::PullHero);
  anchor.AttachWhip(*f.s.hero);
  // The same 55 frames that covered the first shake in the test above.
  f.s.Frames(55);
  EXPECT_EQ(f.sent, (std::vector<bool>{true, true})) << "one signal per collapse";
}

TEST(AnchorSwitchCollapsingTest, ReleasedWhileShakingItExplodesAtOnceAndStillSignals) {
  FallingAnchorScene f;
  AnchorSwitchCollapsing& anchor = *f.anchor;
  f.s.hero->hold = true;
  f.s.hero->Hook(anchor, anchor);
  f.s.Frames(10);
  ASSERT_TRUE(anchor.whipAttached());
  f.s.hero->hold = false;
  // Letting go during the pull does not take effect at once, so the release is awaited, for at
  // most 20 frames.
  for (int i = 0; i < 20 && f.s.hero->releases == 0; ++i) f.s.Frames(1);
  ASSERT_EQ(f.s.hero->releases, 1) << "let go once the pull arrived";
  EXPECT_LT(anchor.collapseTimer, 1.0f);
  EXPECT_TRUE(anchor.isDestroyed);
  EXPECT_EQ(f.sent, std::vector<bool>{true});
  EXPECT_EQ(f.s.hero->currentAnchor, nullptr);
  // Runs beyond the 55 frames a full shake needs, so a shake that was still alive would drop the
  // anchor here and signal twice.
  f.s.Frames(60);
  EXPECT_EQ(f.sent, std::vector<bool>{true}) << "the cut-short shake never drops it";
}

}  // namespace
