/*
 * Checks how BasicUtils::getHazardMaterial names the material of a hazard: a terrain path decides
 * alone if the object has one, otherwise the sprite's name is taken, and an empty string means
 * none. Each test starts from a bare object and adds the components it needs through the fixture's
 * helpers.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/terrain/TerrainPath2D.h"
#include "foundation/Util/BasicUtils.h"

namespace {

// Members are initialised in order of declaration, so engine has to stay above object: it then
// exists when the object is created in the world.
struct HazardMaterial : ::testing::Test {
  engine::Engine engine;
  engine::GameObject* object = engine::World::CreateGameObject("hazard");

  void Sprite(const char* path) { object->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromPath(path); }
  void Terrain(const char* material) { object->AddComponent<engine::TerrainPath2D>()->material = material; }
};

}  // namespace

TEST_F(HazardMaterial, ATerrainPathGivesItsMaterialsName) {
  Terrain("terrain/SpikesFerr");
  EXPECT_EQ(BasicUtils::getHazardMaterial(*object), "SpikesFerr");
}

TEST_F(HazardMaterial, TheTerrainDecidesBeforeTheSprite) {
  Sprite("sprites/level/Lasers_Trip_tile.png");
  Terrain("terrain/MagmaFerr");
  EXPECT_EQ(BasicUtils::getHazardMaterial(*object), "MagmaFerr");
}

TEST_F(HazardMaterial, ATerrainPathWithoutAMaterialGivesNoneEvenOverASprite) {
  Sprite("sprites/level/Lasers_Trip_tile.png");
  Terrain("");
  EXPECT_EQ(BasicUtils::getHazardMaterial(*object), "");
}

TEST_F(HazardMaterial, AnUnknownMaterialGivesNoneAndIsLoggedByItsAddress) {
  engine::LogCapture log;
  Terrain("terrain/NoSuchMaterial");
  // The result is more than the last part of the address, which would be "NoSuchMaterial" here:
  // the material has to be known.
  EXPECT_EQ(BasicUtils::getHazardMaterial(*object), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "terrain/NoSuchMaterial"));
}

TEST_F(HazardMaterial, WithoutTerrainTheSpritesNameIsTaken) {
  Sprite("sprites/level/Lasers_Trip_tile.png");
  // The directory and the ".png" are both dropped.
  EXPECT_EQ(BasicUtils::getHazardMaterial(*object), "Lasers_Trip_tile");
}

TEST_F(HazardMaterial, NeitherTerrainNorASpriteGivesNone) {
  EXPECT_EQ(BasicUtils::getHazardMaterial(*object), "");
  object->AddComponent<engine::SpriteRenderer>();  // a renderer without a sprite
  EXPECT_EQ(BasicUtils::getHazardMaterial(*object), "");
}
