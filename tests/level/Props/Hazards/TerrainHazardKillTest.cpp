/*
 * Places a terrain hazard of each listed material and checks that it kills the hero, records the
 * material as the cause and has found a contact effect. The material string selects the template
 * file and is also the expected hazard name, so the two must stay equal. The effects object goes
 * in before the terrain, and a frame runs before the trigger is inspected.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/SceneLoader.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

class TerrainHazard : public ::testing::TestWithParam<std::string> {};

// The material's template placed as a level places it: its own path given by the scene.
engine::GameObject* PlaceTerrain(const std::string& material) {
  // The points form a 4 by 1 rectangle which, placed at (-2, -0.5), covers x from -2 to 2 and y
  // from -0.5 to 0.5. The hero is later moved to (0, 0.5), on its top edge.
  const std::string scene = R"({"objects": [{"template": "templates/Terrain/)" + material +
                            R"(.json", "name": "hazard", "position": [-2, -0.5], "set": [{"component": "TerrainPath2D",
      "fields": {"points": [[0, 0], [4, 0], [4, 1], [0, 1]]}}]}]})";
  auto roots = engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), nlohmann::json::parse(scene), "hazard");
  // A scene that yields no root gives null, which the test's ASSERT turns into a plain failure.
  return roots.empty() ? nullptr : roots[0];
}

}  // namespace

TEST_P(TerrainHazard, KillsTheHeroUnderItsMaterialsNameWithItsContactEffect) {
  LevelScene level({-10.0f, 0.0f});
  level.Place("templates/Level/HazardEffects.json", {0.0f, -30.0f});
  engine::GameObject* hazard = PlaceTerrain(GetParam());
  ASSERT_NE(hazard, nullptr);
  level.Frames(1);
  auto* kill = hazard->GetComponent<KillOnEnterTrigger>();
  ASSERT_NE(kill, nullptr);
  EXPECT_TRUE(kill->collideParticles) << "the level's effect for " << GetParam();
  std::optional<std::string> nameAtDeath;
  level.health->OnDeath.Subscribe([&] { nameAtDeath = level.manager->LastDeathHazard; });

  level.MoveHero({0.0f, 0.5f});
  level.Frames(2);

  EXPECT_FALSE(level.health->isAlive());
  ASSERT_TRUE(nameAtDeath.has_value());
  EXPECT_EQ(*nameAtDeath, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Materials, TerrainHazard,
                         ::testing::Values("MagmaFerr", "AcidFerr", "TarGoopFerr", "ToxicSludgeFerr", "CoalPileFerr",
                                           "RebarFerr", "SpikesFerr"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });
