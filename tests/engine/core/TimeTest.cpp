/*
 * Checks how scaled time, unscaled time and fixed steps relate when frames of known length are fed
 * to the engine. Components count or sample their callbacks, and the tests set the scale and step
 * first, then run frames and compare. The clock has two views, one inside a fixed step and one for
 * the frame.
 */
#include "CoreTestSupport.h"
#include "TestComponents.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace coretest {
namespace {

using TimeModel = EngineTest;

// The game sets the step to 0.02 s times the scale, so about 50 steps run per real second.
class StepsPerSecond : public EngineTest, public ::testing::WithParamInterface<float> {};

// One real second is "scale" seconds of game time, cut into steps of 0.02 times the scale, so the
// scale cancels out. At 2.0 that is 2 s over 0.04 s, or 50 steps; the tolerance of one allows for
// a remainder at the boundary.
TEST_P(StepsPerSecond, AboutFiftyWhateverTheScale) {
  auto* r = engine::World::CreateGameObject("r")->AddComponent<Recorder>("r");
  const float scale = GetParam();
  engine::Time::SetTimeScale(scale);
  engine::Time::SetFixedDeltaTime(0.02f * scale);
  Frames(60);  // one real second
  EXPECT_NEAR(r->fixedUpdates, 50, 1) << "scale " << scale;
}

// Test name suffixes may not contain a decimal point, so the values become words. Comparing floats
// exactly works because they come from the same literals.
INSTANTIATE_TEST_SUITE_P(Scales, StepsPerSecond, ::testing::Values(0.5f, 1.0f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& scale) {
                           return scale.param == 0.5f ? std::string("HalfSpeed")
                                  : scale.param == 1.0f ? std::string("NormalSpeed")
                                                        : std::string("DoubleSpeed");
                         });

// With no time to consume and a step of zero length, a plain catch-up loop could spin forever.
// Unscaled time still reaches 2 s after 120 frames.
TEST_F(TimeModel, NoStepRunsAtTimeScaleZeroEvenWithAZeroStep) {
  auto* r = engine::World::CreateGameObject("r")->AddComponent<Recorder>("r");
  engine::Time::SetTimeScale(0.0f);
  engine::Time::SetFixedDeltaTime(0.0f);
  Frames(120);
  EXPECT_EQ(r->fixedUpdates, 0);
  EXPECT_EQ(r->updates, 120) << "frames still run";
  EXPECT_FLOAT_EQ(engine::Time::time(), 0.0f);
  EXPECT_NEAR(engine::Time::unscaledTime(), 2.0f, 1e-4f);
}

TEST_F(TimeModel, ScaleIsClampedAndALongFrameIsCapped) {
  engine::Time::SetTimeScale(12.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 10.0f);
  engine::Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedDeltaTime(0.02f);
  // At 0.02 s a step, five seconds would need 250 steps, so both the frame time and the step count
  // have to be limited.
  engine().Frame(5.0);  // a stall
  EXPECT_LE(engine().physicsStepsLastFrame(), engine::Engine::k_MaxStepsPerFrame);
  EXPECT_NEAR(engine::Time::unscaledDeltaTime(), engine::Engine::k_MaxFrameTime, 1e-6);
}

class StepClock : public engine::Component {
 public:
  void FixedUpdate() override {
    // Sampled inside the callback because the step's view of the clock ends before Frame returns.
    inStep = engine::Time::inFixedTimeStep();
    stepDelta = engine::Time::deltaTime();
  }
  bool inStep = false;
  float stepDelta = 0.0f;
};

TEST_F(TimeModel, InsideAStepTheTimeIsTheStepsClock) {
  auto* c = engine::World::CreateGameObject("c")->AddComponent<StepClock>();
  engine::Time::SetFixedDeltaTime(0.01f);
  // The frame spans several steps of 0.01 s, so a step reading 0.05 would show that the frame's
  // delta had leaked in.
  engine().Frame(0.05);
  EXPECT_TRUE(c->inStep);
  EXPECT_FLOAT_EQ(c->stepDelta, 0.01f);
  EXPECT_FALSE(engine::Time::inFixedTimeStep());
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
}

}  // namespace
}  // namespace coretest
