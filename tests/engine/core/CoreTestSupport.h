#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "support/TestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace coretest {

// What the test components saw, in order.
inline std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

// An engine over a private content directory whose scenes and templates a test writes.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace().clear();
    dir_ = testsupport::MakeTestDirectory("velmora-core");
    content_.emplace(dir_.string());
    engine_ = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    engine_.reset();
    content_.reset();
    std::filesystem::remove_all(dir_);
  }

  void WriteContent(const std::string& relative, const std::string& text) {
    auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::Files::WriteAtomic(path.string(), text));
  }
  // Scenes named "a", "b", ... with the given documents, in build order.
  void WriteScenes(const std::vector<std::string>& documents) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < documents.size(); ++i) {
      std::string path = "scenes/" + std::string(1, static_cast<char>('a' + i)) + ".json";
      WriteContent(path, documents[i]);
      paths.push_back(path);
    }
    engine::BuildSettings::SetScenes(paths);
  }
  void LoadNow(int index) {
    ASSERT_TRUE(engine_->scenes().LoadScene(index));
    engine_->scenes().ProcessPendingLoad();
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }

  engine::Engine& engine() { return *engine_; }

 private:
  testsupport::ScopedBuildList buildList_;  // a test writes its own scenes
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::unique_ptr<engine::Engine> engine_;
  std::filesystem::path dir_;
};

}  // namespace coretest
