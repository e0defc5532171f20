/*
 * Checks how an acid tube adjusts its child particle system to its own height, draw order and
 * bubble speed. Each case builds a tube from a scene description with a deliberately unsuitable
 * lifetime of 7, then reads the particle system back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/render/ParticleSystem.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"
#include "tests/support/CaseNames.h"

namespace {

struct TubeCase {
  std::string name;
  float height;
  float slowest;
  float fastest;
  float lifetime;
};

void PrintTo(const TubeCase& c, std::ostream* os) { *os << c.name; }

class AcidTubeTest : public ::testing::TestWithParam<TubeCase> {};

// The bubbles live the whole seconds the fastest of them takes to climb the tube, and are drawn
// just behind it.
TEST_P(AcidTubeTest, FitsItsBubblesToTheTube) {
  const TubeCase& c = GetParam();
  // The hero stands 30 units to the left, well away from the tube at the origin.
  level_test::LevelScene level{{-30.0f, 0.0f}};
  engine::LogCapture log;
  engine::GameObject* tube = prop_test::BuildOne(
      {{"name", "Tube"},
       {"components",
        {{{"type", "ShapeRenderer"}, {"size", {1, c.height}}, {"sortingOrder", 4}}, {{"type", "AcidTube"}}}},
       {"children",
        {{{"name", "Bubbles"},
          {"components",
           {{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"startLifetime", 7},
             {"startSpeed", {c.slowest, c.fastest}}}}}}}}});
  ASSERT_NE(tube, nullptr);
  auto* bubbles = tube->GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_NE(bubbles, nullptr);
  // Lifetime is a range; both ends must match, so that no bubble outlives the others.
  EXPECT_FLOAT_EQ(bubbles->startLifetime.min, c.lifetime);
  EXPECT_FLOAT_EQ(bubbles->startLifetime.max, c.lifetime);
  // One below the 4 given to the tube's own renderer.
  EXPECT_EQ(bubbles->sortingOrder(), 3);
  // The description turns playOnAwake off, so the tube must have started the bubbles itself.
  EXPECT_TRUE(bubbles->isPlaying());
  // A fastest speed of zero gives no climbing time to work out, so one error is expected.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), c.fastest > 0.0f ? 0 : 1);
}

// Height over fastest speed, fraction dropped: 10 / 3 = 3.33 gives 3, and 8 / 2.5 = 3.2 gives 3,
// with the slower speed of 1 ignored. At speed 0 the authored 7 stays.
INSTANTIATE_TEST_SUITE_P(Tubes, AcidTubeTest,
                         ::testing::Values(TubeCase{"ten high at three a second lives three seconds", 10, 3, 3, 3},
                                           TubeCase{"the fastest bubble sets it and the rest is dropped", 8, 1, 2.5f, 3},
                                           TubeCase{"bubbles that never rise keep their own lifetime", 10, 0, 0, 7}),
                         testsupport::NameOfCase{});

}  // namespace
