/*
 * Checks the terrain templates in the real content, one parameterised case per material. For each
 * case the fixture loads the project's physics layers and builds a one-object scene from the
 * template. The tests then inspect that object: its path, collider, layer and footing component,
 * and the picture files its material refers to. A case's name ties these together, since it picks
 * the template file and is also the expected material name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/terrain/TerrainCollider2D.h"
#include "engine/terrain/TerrainMaterial.h"
#include "engine/terrain/TerrainPath2D.h"
#include "hero/Materials/AMaterial.h"
#include "hero/Materials/Dirt.h"
#include "hero/Materials/Leaves.h"
#include "hero/Materials/Metal.h"
#include "hero/Materials/Stone.h"
#include "hero/Materials/Water.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/CaseNames.h"

namespace {

// What a hero touching the piece should find. Hazard stands for no material component at all; the
// others each name the component expected on the object.
enum class Footing { Hazard, Metal, Stone, Dirt, Leaves, Water };

// The name serves as template file name, as material name after "terrain/", and for hazards as the
// material their kills report.
struct TerrainCase {
  std::string name;
  Footing footing;
};
// Must stay in the namespace of TerrainCase, where googletest finds it by argument-dependent
// lookup; otherwise a failing case is printed as raw bytes.
void PrintTo(const TerrainCase& c, std::ostream* os) { *os << c.name; }

// One instance of the material's template, its path given by the scene as a level gives it.
struct TerrainTemplate : ::testing::TestWithParam<TerrainCase> {
  physics_test::PhysicsScene scene;  // puts the layers back as they were when it goes
  // Borrowed from the scene above and set last in SetUp. The tests use it without a null check
  // because googletest skips the test body after a fatal failure in SetUp.
  engine::GameObject* object = nullptr;

  void SetUp() override {
    ASSERT_TRUE(engine::PhysicsLayers::LoadDefault());  // the project's layers
    // For "Crate" the template becomes templates/Terrain/Crate.json. The "set" entry gives the
    // path a 4 by 1 rectangle, whose four corners the first test counts.
    const std::string text = R"({"objects": [{"template": "templates/Terrain/)" + GetParam().name +
                              R"(.json", "name": "piece", "position": [3, 1], "set": [{"component": "TerrainPath2D",
        "fields": {"points": [[0, 0], [4, 0], [4, 1], [0, 1]], "smoothCorners": false}}]}]})";
    auto roots = engine::SceneLoader::BuildScene(scene.engine.objects(), nlohmann::json::parse(text), "terrain test");
    ASSERT_EQ(roots.size(), 1u);
    object = roots[0];
  }
};

// Hazard leaves the switch and passes only if no AMaterial is found. There is no default case, so
// a compiler can warn when a new Footing is not handled.
bool footingIs(const engine::GameObject& o, Footing f) {
  switch (f) {
    case Footing::Metal: return o.GetComponent<Metal>() != nullptr;
    case Footing::Stone: return o.GetComponent<Stone>() != nullptr;
    case Footing::Dirt: return o.GetComponent<Dirt>() != nullptr;
    case Footing::Leaves: return o.GetComponent<Leaves>() != nullptr;
    case Footing::Water: return o.GetComponent<Water>() != nullptr;
    case Footing::Hazard: break;
  }
  return o.GetComponent<AMaterial>() == nullptr;
}

}  // namespace

TEST_P(TerrainTemplate, IsAPathOfItsOwnMaterialWithTheColliderItsKindNeeds) {
  const auto& c = GetParam();
  auto* path = object->GetComponent<engine::TerrainPath2D>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->material, "terrain/" + c.name);
  EXPECT_EQ(path->materialName(), c.name);
  EXPECT_EQ(path->points.size(), 4u);
  auto* collider = object->GetComponent<engine::TerrainCollider2D>();
  ASSERT_NE(collider, nullptr);
  // No frame has been run, so the pieces must already exist once the scene is built.
  EXPECT_FALSE(collider->pieces.empty());
  EXPECT_TRUE(footingIs(*object, c.footing));
  const bool hazard = c.footing == Footing::Hazard;
  EXPECT_EQ(collider->isTrigger, hazard);
  // Trigger flag and layer go together: hazards are triggers on HazardTrigger, walkable pieces are
  // solid on StaticObstacle.
  EXPECT_EQ(object->layer(), engine::PhysicsLayers::NameToLayer(hazard ? "HazardTrigger" : "StaticObstacle"));
  auto* kill = object->GetComponent<KillOnEnterTrigger>();
  if (hazard) {
    ASSERT_NE(kill, nullptr);
    // No override: its kills carry its material's name.
    EXPECT_TRUE(kill->overrideHazardID.empty());
    EXPECT_EQ(kill->hazardMaterial, c.name);
  } else {
    EXPECT_EQ(kill, nullptr);
  }
}

TEST_P(TerrainTemplate, ShowsEveryPictureItsMaterialNames) {
  const engine::TerrainMaterial* m = object->GetComponent<engine::TerrainPath2D>()->GetMaterial();
  ASSERT_NE(m, nullptr);
  // All six addresses must resolve to a path, so a material that leaves one out fails. An
  // unresolved address ends the test, while a missing file is reported and the loop goes on.
  for (const std::string* address : {&m->fillTexture, &m->topTexture, &m->leftTexture, &m->rightTexture,
                                     &m->bottomTexture, &m->capTexture}) {
    const std::string path = engine::TerrainMaterial::TexturePath(*address);
    ASSERT_FALSE(path.empty()) << *address;
    EXPECT_TRUE(engine::Files::Exists(engine::Paths::ContentFile(path))) << path;
  }
}

// Templates are not discovered from the folder; a new one is tested only once it has a row here.
INSTANTIATE_TEST_SUITE_P(
    Materials, TerrainTemplate,
    ::testing::Values(TerrainCase{"FactoryFloor", Footing::Metal}, TerrainCase{"Crate", Footing::Stone},
                      TerrainCase{"Slag", Footing::Stone}, TerrainCase{"Coal", Footing::Dirt},
                      TerrainCase{"Grating", Footing::Metal}, TerrainCase{"Pipe", Footing::Metal},
                      TerrainCase{"Planks", Footing::Leaves}, TerrainCase{"WetStone", Footing::Water},
                      TerrainCase{"Plate", Footing::Metal}, TerrainCase{"MagmaFerr", Footing::Hazard},
                      TerrainCase{"AcidFerr", Footing::Hazard}, TerrainCase{"TarGoopFerr", Footing::Hazard},
                      TerrainCase{"ToxicSludgeFerr", Footing::Hazard}, TerrainCase{"CoalPileFerr", Footing::Hazard},
                      TerrainCase{"RebarFerr", Footing::Hazard}, TerrainCase{"SpikesFerr", Footing::Hazard}),
    testsupport::NameOfCase{});
