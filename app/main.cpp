#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/files/Paths.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine options;
  std::string error;
  if (!CommandLine::Parse(args, options, error)) {
    std::cerr << "velmora: " << error << "\n" << CommandLine::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (!options.logLevel.empty()) {
    engine::LogLevel level;
    if (!engine::Log::ParseLevel(options.logLevel, level)) {
      std::cerr << "velmora: --log-level takes info, warning or error\n";
      return 2;
    }
    engine::Log::SetLevel(level);
  }
  if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);
  if (!options.contentDir.empty()) engine::Paths::SetContentPath(options.contentDir);
  engine::Application::SetPlatform(options.platform == "mobile" ? engine::Application::Platform::Mobile
                                                                : engine::Application::Platform::Desktop);

  if (!engine::BuildSettings::LoadFromFile(engine::Paths::ContentFile("scenes/build.json"))) return 1;
  engine::Log::Info("Velmora " + engine::Application::version() + " (" + (options.headless ? "headless" : "window") + ")");

  int code = 0;
  {
    engine::Engine engine;
    auto& scenes = engine.scenes();
    bool queued = options.scene.empty() ? scenes.LoadScene(0) : scenes.LoadScene(options.scene);
    if (!queued) return 1;
    scenes.ProcessPendingLoad();
    std::unique_ptr<Runner> runner;
    if (options.headless) {
      runner = std::make_unique<HeadlessRunner>();
    } else {
      runner = std::make_unique<WindowRunner>();
    }
    code = runner->Run(engine, options);
  }
  SDL_Quit();
  return code;
}
