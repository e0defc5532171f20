/*
 * Walks the hero, and then a crate, into a dissolving veil and checks who sets it off. VeilScene
 * builds the veil with the hero far away and runs one frame; the tests then compare the veil's own
 * dissolveAmount with the value its renderers hold.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "level/Props/DissolveEffect.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"

namespace {

struct VeilScene {
  level_test::LevelScene level{{-30.0f, 0.0f}};
  DissolveEffect* veil = nullptr;

  VeilScene() {
    engine::GameObject* object = prop_test::BuildOne({{"name", "Veil"}, {"template", "templates/Level/DissolveVeil.json"}});
    veil = object ? object->GetComponent<DissolveEffect>() : nullptr;
    level.Frames(1);
  }
  // The amount every renderer of the veil draws with.
  std::vector<float> Drawn() const {
    std::vector<float> amounts;
    // The entries of materials are renderers, each asked for its material. The fallback of -1
    // makes a property that was never set stand out from a true amount of 0.
    for (const auto& r : veil->materials) amounts.push_back(r->material().GetFloat(DissolveEffect::dissolveProp, -1.0f));
    return amounts;
  }
};

TEST(DissolveEffectTest, TheHeroWalkingInDissolvesItFullyInHalfASecondAndItStaysGone) {
  VeilScene s;
  ASSERT_NE(s.veil, nullptr);
  ASSERT_EQ(s.veil->materials.size(), 2u);
  EXPECT_EQ(s.Drawn(), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(s.veil->materials[0]->material().GetFloat(DissolveEffect::noiseProp), 0.7f);

  s.level.MoveHero({0.0f, 1.0f});
  s.level.Frames(2);
  ASSERT_TRUE(s.veil->isDissolving);
  s.level.Seconds(0.2f);
  EXPECT_GT(s.veil->dissolveAmount, 0.3f);
  // A full dissolve in 0.5 s gains 2 a second, so 0.2 s gives 0.4, plus at most 0.04 for each of
  // the two frames before. The bounds leave room for that.
  EXPECT_LT(s.veil->dissolveAmount, 0.6f);
  s.level.Seconds(0.4f);
  EXPECT_FLOAT_EQ(s.veil->dissolveAmount, 1.0f);
  // The renderers must have received the final amount too, before the effect disabled itself.
  EXPECT_EQ(s.Drawn(), (std::vector<float>{1.0f, 1.0f}));
  EXPECT_FALSE(s.veil->enabled()) << "done, it stops";
  EXPECT_TRUE(s.veil->GetComponent<engine::Collider2D>()->enabled()) << "only the look goes";

  // Out and in again: nothing starts over.
  s.level.MoveHero({-10.0f, 1.0f});
  s.level.Frames(3);
  s.level.MoveHero({0.0f, 1.0f});
  s.level.Frames(3);
  EXPECT_FLOAT_EQ(s.veil->dissolveAmount, 1.0f);
  // A second entry that restarted the effect would enable it again or bring the amount below 1.
  EXPECT_FALSE(s.veil->enabled());
}

TEST(DissolveEffectTest, SomethingOtherThanTheHeroLeavesItWhole) {
  VeilScene s;
  engine::GameObject* crate = s.level.scene.Object("Crate", {-5.0f, 1.0f});
  crate->AddComponent<engine::BoxCollider2D>()->size = {1.0f, 1.0f};
  // The crate is made to the side and then moved in, so it enters the veil just as the hero does.
  // Half a second would be enough for a full dissolve.
  crate->transform().SetPosition({0.0f, 1.0f, 0.0f});
  s.level.Seconds(0.5f);
  EXPECT_FALSE(s.veil->isDissolving);
  EXPECT_FLOAT_EQ(s.veil->dissolveAmount, 0.0f);
}

}  // namespace
