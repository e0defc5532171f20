#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/gameservices/FakeGameServices.h"
#include "engine/gameservices/GameServices.h"

// A running engine, a fresh persistent data directory ("<root>/files") and fake game services
// that start signed out.
class DocumentStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    directory.path = root;
    dataDir = root + "/files";
    engine::Paths::SetPersistentDataPath(dataDir);
    engine::GameServices::SetCurrent(&services);
  }
  void TearDown() override { engine::GameServices::SetCurrent(nullptr); }

  // Frames until the condition holds; false when it never did within the bound.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 5000; ++frame) {
      if (done()) return true;
      engine.Frame(1.0 / 60.0);
      if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  void Pump(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
  }
  template <class T>
  T Await(const engine::Task<T>& task) {
    EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); })) << "the task never finished";
    return task.Get();
  }
  // The error message the task failed with; empty when it succeeded.
  template <class T>
  std::string FailureOf(const engine::Task<T>& task) {
    EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); })) << "the task never finished";
    try {
      task.Get();
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
  std::string Local(const std::string& name) const { return dataDir + "/" + name; }
  std::string Stored(const std::string& path) const { return engine::Files::ReadText(path).value_or("<missing>"); }

  // Declared before the engine, so it goes after it: the engine's workers finish the file work
  // still in flight before the directory is removed.
  struct TemporaryDirectory {
    std::string path;
    ~TemporaryDirectory() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };
  TemporaryDirectory directory;
  engine::Engine engine;
  engine::FakeGameServices services;
  std::string root;
  std::string dataDir;
};
