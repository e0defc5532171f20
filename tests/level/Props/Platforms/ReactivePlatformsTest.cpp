/*
 * Checks three platform props: a tumbler that rolls while visible, a scissor lift that sizes its
 * parts from its length and height, and a one-way platform that fits its art and collider to its
 * length. The tumbler and the one-way platform come from level templates, the lift from JSON
 * written in the test. Sizes below a prop's minimum are given on purpose, so the fitted parts show
 * that the raised value is used.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteMask.h"
#include "level/Props/Platforms/OneWayPlatform.h"
#include "level/Props/Platforms/ScissorLift.h"
#include "level/Props/Platforms/Tumbler.h"
#include "tests/level/LevelTestScene.h"

namespace {

// Builds a single object as a scene of its own and returns its root, or null when none was built.
// It uses the current engine, so a level must be alive first.
engine::GameObject* Build(const nlohmann::json& object) {
  auto roots = engine::SceneLoader::BuildScene(engine::Engine::Current().objects(),
                                               {{"objects", nlohmann::json::array({object})}}, "platforms");
  return roots.empty() ? nullptr : roots[0];
}

TEST(TumblerTest, ItRollsOffTheWayItMovesWhenSeenAndIsBackAtItsStartAndOutOfPlayWhenNot) {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  engine::GameObject* g = s.Place("templates/Level/Tumbler.json", {5.0f, 3.0f});
  ASSERT_NE(g, nullptr);
  auto* tumbler = g->GetComponent<Tumbler>();
  ASSERT_NE(tumbler, nullptr);
  engine::Rigidbody2D* body = tumbler->body.get();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic()) << "still until seen";
  // Visibility handlers are called directly, so no camera is involved. Speed and spin must be set
  // within the call, as no frame runs before they are read.
  tumbler->OnBecameVisible();
  EXPECT_EQ(body->bodyType(), engine::Rigidbody2D::BodyType::Dynamic);
  EXPECT_FLOAT_EQ(body->velocity().x, -6.0f);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 180.0f) << "rolling left turns counterclockwise";
  // Unhindered, 6 units a second for 0.5 s would take it from 5 to 2. The limit of 4 leaves room
  // for contact with the level.
  s.Seconds(0.5f);
  EXPECT_LT(g->transform().position().x, 4.0f);
  // Hiding must undo everything that becoming visible started: the body is kinematic again, the
  // object inactive and its position reset, all before the next frame.
  tumbler->OnBecameInvisible();
  EXPECT_FALSE(g->activeSelf());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FLOAT_EQ(g->transform().position().x, 5.0f);
  EXPECT_FLOAT_EQ(g->transform().position().y, 3.0f);
}

TEST(ScissorLiftTest, ItsPartsFitItsLengthItsPlatformItsHeightAndItsMaskTheArmsBetween) {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  // Builds a child with an id, which is how the lift's fields name their parts. The width given is
  // a dummy that the lift has to overwrite.
  auto shape = [](const char* name, const char* id, float w) {
    return nlohmann::json{{"name", name}, {"id", id},
                          {"components", nlohmann::json::array({{{"type", "ShapeRenderer"}, {"size", {w, 0.5}}}})}};
  };
  auto box = [](const char* name, const char* id) {
    return nlohmann::json{{"name", name}, {"id", id}, {"components", nlohmann::json::array({{{"type", "BoxCollider2D"}}})}};
  };
  engine::GameObject* g = Build(
      {{"name", "Lift"},
       {"position", {0, 1}},
       {"components", nlohmann::json::array({{{"type", "ScissorLift"},
                                              {"length", 6},
                                              {"height", 5},
                                              {"topPlatform", "top"},
                                              {"topRailing", "rail"},
                                              {"bottomPlatform", "base"},
                                              {"topCollider", "topBox"},
                                              {"bottomCollider", "baseBox"},
                                              {"mask", "mask"}}})},
       {"children", nlohmann::json::array({shape("Top", "top", 1), shape("Rail", "rail", 1), shape("Base", "base", 1),
                                           box("TopBox", "topBox"), box("BaseBox", "baseBox"),
                                           {{"name", "Mask"}, {"id", "mask"},
                                            {"components", nlohmann::json::array({{{"type", "SpriteMask"}}})}}})}});
  ASSERT_NE(g, nullptr);
  auto* lift = g->GetComponent<ScissorLift>();
  ASSERT_NE(lift, nullptr);
  EXPECT_FLOAT_EQ(lift->length, 10.0f) << "held to its shortest";
  EXPECT_FLOAT_EQ(lift->height, 8.0f) << "held to its lowest";
  // The field's type doesn't offer a size, so the cast is needed to read it. The base is 0.85
  // wider than the length of 10, while the top collider below is 0.75 narrower.
  EXPECT_FLOAT_EQ(dynamic_cast<engine::ShapeRenderer*>(lift->bottomPlatform.get())->size.x, 10.85f);
  EXPECT_FLOAT_EQ(lift->topCollider->size.x, 9.25f);
  // The platform stands at the raised height of 8, not at the 5 from the scene.
  EXPECT_FLOAT_EQ(lift->topPlatform->transform().localPosition().y, 8.0f);
  // The mask's scale is the platform's height less 3, here 8 - 3 = 5. Its centre at 5.5 is half of
  // that below the platform.
  EXPECT_FLOAT_EQ(lift->mask->transform().localScale().y, 5.0f);
  EXPECT_FLOAT_EQ(lift->mask->transform().localPosition().y, 5.5f);
  // Raised by something else, the mask follows in the next frame.
  lift->topPlatform->transform().SetLocalPosition({0.0f, 12.0f, 0.0f});
  s.Frames(1);
  // The height field is still 8, so 12 - 3 = 9 shows that the mask follows the platform's actual
  // position.
  EXPECT_FLOAT_EQ(lift->mask->transform().localScale().y, 9.0f);
}

TEST(OneWayPlatformTest, ItsArtAndColliderFitItsLength) {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  engine::GameObject* g = s.Place("templates/Level/OneWayPlatform.json", {0.0f, 0.0f});
  ASSERT_NE(g, nullptr);
  auto* platform = g->GetComponent<OneWayPlatform>();
  ASSERT_NE(platform, nullptr);
  platform->length = 1.0f;  // shorter than its shortest
  // The length was changed after the build, so Awake is run again to apply it. It raises the field
  // itself as well as fitting the parts.
  platform->Awake();
  EXPECT_FLOAT_EQ(platform->length, OneWayPlatform::k_MinLength);
  EXPECT_FLOAT_EQ(g->GetComponent<engine::BoxCollider2D>()->size.x, 2.0f);
  // The fitted collider must still be handed to the effector, since that is what lets a platform
  // be solid from one side only.
  EXPECT_TRUE(g->GetComponent<engine::BoxCollider2D>()->usedByEffector);
  EXPECT_FLOAT_EQ(g->GetComponent<engine::ShapeRenderer>()->size.x, 2.0f);
}

}  // namespace
