#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "hero/Abilities/DynamicShadow.h"
#include "tests/hero/HeroTestScene.h"

using hero_test::HeroScene;

TEST(DynamicShadow, FadeFollowsTheHeightAboveTheGround) {
  struct Case {
    float distance;
    float fadeHeight;
    float fade;
  };
  const Case cases[] = {
      {0.0f, 4.0f, 1.0f},
      {1.0f, 4.0f, 0.75f},
      {4.0f, 4.0f, 0.0f},
      {4.5f, 4.0f, 0.0f},
      // A fade height of 0 shows the shadow only right on the ground, never a NaN.
      {0.0f, 0.0f, 1.0f},
      {0.5f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const float f = DynamicShadow::Fade(c.distance, c.fadeHeight);
    EXPECT_FALSE(std::isnan(f));
    EXPECT_FLOAT_EQ(f, c.fade) << c.distance << " over " << c.fadeHeight;
  }
}

TEST(DynamicShadow, SitsOnTheGroundBelowAndShrinksWithHeight) {
  HeroScene s({0.0f, 20.0f});
  auto* shadow = s.object->GetComponentInChildren<DynamicShadow>(true);
  ASSERT_NE(shadow, nullptr);
  engine::SpriteRenderer* sprite = shadow->sprite.get();
  ASSERT_NE(sprite, nullptr);
  const float alpha = shadow->originalAlpha;
  const engine::Vector3 scale = shadow->originalScale;
  s.Box("ground", {0.0f, -0.5f}, {10.0f, 1.0f});
  // The cast starts 0.5 above the hero's origin: standing 0.5 above the ground is a distance of
  // 1 less the cast radius.
  s.hero->SetGravityEnabled(false);
  s.hero->TeleportToPosition({0.0f, 0.95f, 0.0f});
  s.hero->controller()->ForceNotGrounded();
  shadow->UpdateShadow();
  EXPECT_TRUE(sprite->enabled());
  EXPECT_NEAR(shadow->transform().position().y, 0.0f, 1e-3f);
  const float f = DynamicShadow::Fade(1.0f, shadow->fadeHeight);
  EXPECT_NEAR(sprite->color.a, f * alpha, 1e-3f);
  EXPECT_NEAR(shadow->transform().localScale().x, f * scale.x, 1e-3f);
  // Nothing within reach below: hidden.
  s.hero->TeleportToPosition({0.0f, 8.0f, 0.0f});
  shadow->UpdateShadow();
  EXPECT_FALSE(sprite->enabled());
  // Off the ground's side: hidden too.
  s.hero->TeleportToPosition({20.0f, 0.95f, 0.0f});
  shadow->UpdateShadow();
  EXPECT_FALSE(sprite->enabled());
}
