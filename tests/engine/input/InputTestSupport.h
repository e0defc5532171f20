#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "foundation/Util/InputConsts.h"

namespace inputtest {

// Runs a callback inside every physics step, where the game reads its input.
class StepProbe : public engine::Component {
 public:
  void FixedUpdate() override {
    if (onStep) onStep();
  }
  std::function<void()> onStep;
};

// An engine with the input system over the shipped configuration, without the desktop
// stand-ins unless a test turns them on.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    input_ = &engine::InputSystem::Install(*engine_, options);
    player_ = input_->GetPlayer(InputConsts::Player::Player0);
    ASSERT_NE(player_, nullptr);
  }
  void TearDown() override { engine_.reset(); }

  // Frames of these lengths step physics (0.02 s) at known points.
  void FrameWithoutStep() { engine_->Frame(0.005); }
  void FrameWithOneStep() { engine_->Frame(0.02); }

  StepProbe& Probe() {
    auto* go = engine::World::CreateGameObject("probe");
    return *go->AddComponent<StepProbe>();
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
  engine::InputPlayer* player_ = nullptr;
};

}  // namespace inputtest
