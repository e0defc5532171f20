#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "support/TestDirectory.h"
#include "tests/support/ScopedGlobals.h"
#include "tests/support/PngHeaderBytes.h"

namespace rendertest {

// A headless engine with an 800 x 600 screen, a camera at the origin (size 5: 60 pixels a unit)
// and a private content folder holding the sorting layers and whatever pictures a test writes.
class RenderTestScene : public ::testing::Test {
 protected:
  explicit RenderTestScene(const char* folder) : folder_(folder) {}

  void SetUp() override {
    dir_ = testsupport::MakeTestDirectory(folder_);
    std::filesystem::create_directories(dir_ / "render");
    std::filesystem::copy_file(std::filesystem::path(engine::Paths::ContentPath()) / "render/sorting-layers.json",
                               dir_ / "render/sorting-layers.json");
    content_.emplace(dir_.string());
    screen_.emplace(800, 600);
    engine_ = std::make_unique<engine::Engine>();
    system_ = &engine::RenderSystem::Install(*engine_, nullptr);
    camera_ = engine::World::CreateGameObject("camera")->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    engine_.reset();
    screen_.reset();
    content_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Only the header is read headless: enough to give the picture its size.
  void writePng(const std::string& name, unsigned w, unsigned h) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << testsupport::PngHeaderBytes(w, h);
  }
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }
  const std::vector<engine::DrawCommand>& drawn() const { return system_->lastFrame(); }

  std::unique_ptr<engine::Engine> engine_;
  engine::RenderSystem* system_ = nullptr;
  engine::Camera* camera_ = nullptr;
  std::filesystem::path dir_;
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::optional<testsupport::ScopedScreenSize> screen_;

 private:
  const char* folder_;
};

}  // namespace rendertest
