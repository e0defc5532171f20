#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/ScopedGlobals.h"

namespace {

class PhysicsSettings2DTest : public coretest::EngineTest {
 protected:
  testsupport::ScopedGravity gravity{{0.0f, -30.0f}};
};

// A scene's own gravity holds while the scene is loaded; the next scene, without one, finds the
// gravity from before it again.
TEST_F(PhysicsSettings2DTest, ASceneSetsItsGravityWhileLoadedAndTheNextSceneGetsTheOldOneBack) {
  WriteScenes({R"({"objects": [{"name": "Settings", "components": [{"type": "PhysicsSettings2D", "gravity": [0, -12]}]}]})",
               R"({"objects": [{"name": "Plain"}]})"});
  LoadNow(0);
  EXPECT_EQ(engine::Physics2D::gravity(), (engine::Vector2{0.0f, -12.0f}));
  LoadNow(1);
  EXPECT_EQ(engine::Physics2D::gravity(), (engine::Vector2{0.0f, -30.0f}));
}

}  // namespace
