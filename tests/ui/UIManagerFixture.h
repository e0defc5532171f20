#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/character/CharacterSimulation.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelAudio.h"
#include "foundation/Model/SettingsAppHooks.h"
#include "ui/UIManager.h"
#include "tests/support/ScopedGlobals.h"

// An engine with the UI and input systems, a bare game manager, and the UI manager made from its
// shipped template on the platform a test asks for.
class UIManagerFixture : public ::testing::Test {
 protected:
  static constexpr const char* k_ManagerTemplate = "templates/Managers/UIManager.json";

  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    ui_ = &engine::UISystem::Install(*engine_);
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    input_ = &engine::InputSystem::Install(*engine_, options);
    engine::GameObject* gameObject = engine::World::CreateGameObject("GameManager");
    gameObject->AddComponent<engine::CharacterSimulation>();
    gameObject->AddComponent<DefinedSkins>();
    game_ = gameObject->AddComponent<GameManager>();
    game_->SaveManager.hooks.saveInputMaps = [this] { ++settingsSaves_; };
  }

  void TearDown() override {
    engine_.reset();
  }

  UIManager& Boot(engine::Application::Platform platform) {
    engine::Application::SetPlatform(platform);
    engine::GameObject* object = engine::World::Instantiate(engine::Template::Load(k_ManagerTemplate));
    manager_ = object->GetComponent<UIManager>();
    EXPECT_NE(manager_, nullptr);
    manager_->InitUIManager();
    return *manager_;
  }

  // Real frames of 1/60 s for about this many seconds of the real clock.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) engine_->Frame(1.0 / 60.0);
  }

  // Put back as they were once the engine has gone; a test boots on either platform.
  testsupport::ScopedPlatform platform_;
  testsupport::ScopedCursor cursor_;
  testsupport::ScopedOverride<SettingsAppHooks> appHooks_{SettingsAppHooks::Installed()};
  testsupport::ScopedOverride<LevelAudio::Hooks> levelAudioHooks_{LevelAudio::Hooks::Installed()};
  testsupport::ScopedScreenSize screen_{1920, 1080};
  std::unique_ptr<engine::Engine> engine_;
  engine::UISystem* ui_ = nullptr;
  engine::InputSystem* input_ = nullptr;
  GameManager* game_ = nullptr;
  UIManager* manager_ = nullptr;
  int settingsSaves_ = 0;
};
