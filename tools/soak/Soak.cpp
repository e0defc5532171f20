// The long-play memory soak. Boots the whole game headless as the program does, presses through
// the title to a new game, then plays seeded random pad input (sticks, the hook, now and then a
// quick reset) for the given game-minutes, and reports the process's resident memory after the
// first minute, at the end and at its peak. The same seed plays the same run.
//
//   build/release/tools/soak/velmora_soak [--minutes N] [--seed S] [--every M] [--data-dir DIR]
//
// Frames are one physics step (0.02 s) long, as replays are, so a game-minute is 3000 frames.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/files/Paths.h"
#include "engine/gameservices/DesktopGameServices.h"
#include "engine/gameservices/GameServices.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StringDatabase.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/ConsoleLocaleSelector.h"
#include "hero/Hero.h"
#include "foundation/Util/CustomPlayerPrefLocaleSelector.h"
#include "ui/UIManager.h"

namespace {

constexpr double k_FrameSeconds = 0.02;
constexpr long long k_FramesPerMinute = 3000;

struct Options {
  long long minutes = 60;
  unsigned long long seed = 1;
  long long every = 10;  // a progress line every this many game-minutes
  std::string dataDir;
};

bool parse(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--minutes" && hasValue) {
      out.minutes = std::atoll(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      out.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--every" && hasValue) {
      out.every = std::atoll(argv[++i]);
    } else if (arg == "--data-dir" && hasValue) {
      out.dataDir = argv[++i];
    } else {
      return false;
    }
  }
  return out.minutes > 0 && out.every > 0;
}

// Resident memory in bytes: the second figure of /proc/self/statm, in pages.
long long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0;
  long long resident = 0;
  statm >> size >> resident;
  return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
}

double megabytes(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

const char* stateName(GameState state) {
  switch (state) {
    case GameState::InMenu: return "InMenu";
    case GameState::InHub: return "InHub";
    case GameState::InLevel: return "InLevel";
    case GameState::InCinematic: return "InCinematic";
  }
  return "?";
}

// Random play: a held intent (a move, an aim, the hook held or not) for a random number of frames,
// then the next one. Outside play (the title, the slot list, the results) it presses start and
// submit in turn, which is the way through every one of those screens.
class RandomPlayer {
 public:
  RandomPlayer(engine::Joystick& pad, unsigned long long seed) : pad_(pad), random_(seed) {}

  void Frame(bool playing) {
    releaseTap();
    if (!playing) {
      pad_.SetAxis(engine::GamepadElement::LeftStickX, 0.0f);
      pad_.SetAxis(engine::GamepadElement::LeftStickY, 0.0f);
      pad_.SetAxis(engine::GamepadElement::RightStickX, 0.0f);
      pad_.SetAxis(engine::GamepadElement::RightStickY, 0.0f);
      pad_.SetButton(engine::GamepadElement::ButtonSouth, false);
      if (++menuFrames_ % 60 == 0)
        tap((menuFrames_ / 60) % 2 ? engine::GamepadElement::Start : engine::GamepadElement::ButtonSouth);
      return;
    }
    menuFrames_ = 0;
    if (--framesLeft_ > 0) return;
    framesLeft_ = std::uniform_int_distribution<int>(5, 90)(random_);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Mostly onwards to the right, where a level goes; the rest of the time anywhere.
    const float roll = unit(random_);
    const float moveX = roll < 0.45f ? 1.0f : roll < 0.7f ? -1.0f : roll < 0.85f ? 0.0f : unit(random_) * 2.0f - 1.0f;
    pad_.SetAxis(engine::GamepadElement::LeftStickX, moveX);
    pad_.SetAxis(engine::GamepadElement::LeftStickY, unit(random_) < 0.2f ? unit(random_) * 2.0f - 1.0f : 0.0f);
    if (unit(random_) < 0.6f) {
      const float angle = unit(random_) * 3.14159265f;  // the upper half, where the anchors hang
      pad_.SetAxis(engine::GamepadElement::RightStickX, std::cos(angle));
      pad_.SetAxis(engine::GamepadElement::RightStickY, std::sin(angle));
    } else {
      pad_.SetAxis(engine::GamepadElement::RightStickX, 0.0f);
      pad_.SetAxis(engine::GamepadElement::RightStickY, 0.0f);
    }
    pad_.SetButton(engine::GamepadElement::ButtonSouth, unit(random_) < 0.45f);
    if (unit(random_) < 0.01f) tap(engine::GamepadElement::Back);
  }

 private:
  void tap(int element) {
    pad_.SetButton(element, true);
    tapped_ = element;
  }
  void releaseTap() {
    if (tapped_ < 0) return;
    pad_.SetButton(tapped_, false);
    tapped_ = -1;
  }

  engine::Joystick& pad_;
  std::mt19937_64 random_;
  int framesLeft_ = 0;
  long long menuFrames_ = 0;
  int tapped_ = -1;
};

// A data directory of the run's own, removed at its end.
struct ScratchDirectory {
  std::filesystem::path path;
  ScratchDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "velmora-soak-XXXXXX").string();
    if (mkdtemp(name.data())) path = name;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: velmora_soak [--minutes N] [--seed S] [--every M] [--data-dir DIR]\n");
    return 2;
  }
  ScratchDirectory scratch;
  const std::string dataDir = options.dataDir.empty() ? scratch.path.string() : options.dataDir;
  if (dataDir.empty()) {
    std::fprintf(stderr, "velmora_soak: no data directory could be made\n");
    return 1;
  }
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Paths::SetPersistentDataPath(dataDir);
  engine::Application::SetPlatform(engine::Application::Platform::Desktop);
  if (!engine::BuildSettings::LoadFromFile(engine::Paths::ContentFile("scenes/build.json"))) return 1;

  engine::DesktopGameServices gameServices(engine::DesktopGameServices::SignIn::Refused,
                                           engine::Paths::PersistentDataPath() +
                                               engine::DesktopGameServices::k_DocumentName);
  struct CurrentServices {
    explicit CurrentServices(engine::GameServices& services) { engine::GameServices::SetCurrent(&services); }
    ~CurrentServices() { engine::GameServices::SetCurrent(nullptr); }
  } currentServices(gameServices);

  long long firstMinute = 0;
  long long peak = 0;
  long long last = 0;
  int code = 0;
  {
    engine::Engine engine;
    // File work completes at the next frame, not whenever a worker gets to it, so that the same
    // seed meets the same screens at the same frames.
    engine.tasks().SetInlineBackgroundWork(true);
    engine::InputSystem::Options inputOptions;
    inputOptions.pumpSdlEvents = false;
    inputOptions.keyboardAsGamepad = false;
    inputOptions.mouseAsTouch = false;
    auto& input = engine::InputSystem::Install(engine, inputOptions);
    engine::UISystem::Install(engine);
    engine::TweenSystem::Install(engine);
    engine::CameraSystem::Install(engine);
    engine::PhysicsSystem::Install(engine);
    engine::AudioSystem::Install(engine, false);
    engine::RenderSystem::Install(engine, nullptr).SetSkipDrawing(true);
    auto& locales = engine::LocalizationSettings::Instance();
    engine::StringDatabase::Instance().LoadLocales(locales);
    locales.SetStartupSelectors({std::make_shared<Velmora::CustomPlayerPrefLocaleSelector>(),
                                 std::make_shared<ConsoleLocaleSelector>()});
    locales.Initialize();
    UIManager::OnBeforeSplashScreen();
    auto& scenes = engine.scenes();
    if (!scenes.LoadScene(0)) return 1;
    scenes.ProcessPendingLoad();
    if (!scenes.GetActiveScene().IsValid()) {
      std::fprintf(stderr, "velmora_soak: the first scene could not be loaded\n");
      return 1;
    }

    RandomPlayer player(input.AddVirtualJoystick("Soak Pad"), options.seed);
    long long levelFrames = 0;
    const long long frames = options.minutes * k_FramesPerMinute;
    std::printf("soak: %lld game-minutes, seed %llu\n", options.minutes, options.seed);
    for (long long frame = 1; frame <= frames; ++frame) {
      const GameManager* gm = GameManager::instance.get();
      const bool playing = gm && gm->GameState != GameState::InMenu && gm->hero;
      if (playing) ++levelFrames;
      player.Frame(playing);
      engine.Frame(k_FrameSeconds);
      if (engine::Application::quitRequested()) {
        std::fprintf(stderr, "velmora_soak: the game quit at frame %lld\n", frame);
        code = 1;
        break;
      }
      if (frame % 50 == 0) {
        last = residentBytes();
        peak = std::max(peak, last);
      }
      if (frame % k_FramesPerMinute == 0) {
        const long long minute = frame / k_FramesPerMinute;
        if (minute == 1) firstMinute = last;
        if (minute == 1 || minute % options.every == 0 || minute == options.minutes) {
          const GameManager* now = GameManager::instance.get();
          // Where the hero stands: the same seed puts it at the same place.
          const Hero* hero = now ? now->hero.get() : nullptr;
          const engine::Vector3 at = hero ? hero->transform().position() : engine::Vector3{};
          std::printf("minute %lld: resident %.2f MB (%+.2f MB since minute 1), %s in %s, hero at %.2f %.2f, "
                      "%.0f%% of frames in play\n",
                      minute, megabytes(last), megabytes(last - firstMinute), now ? stateName(now->GameState) : "-",
                      engine.scenes().GetActiveScene().path.c_str(), at.x, at.y,
                      100.0 * static_cast<double>(levelFrames) / static_cast<double>(frame));
          std::fflush(stdout);
        }
      }
    }
  }
  std::printf("resident after the first minute %.2f MB, at the end %.2f MB (%+.2f MB), peak %.2f MB\n",
              megabytes(firstMinute), megabytes(last), megabytes(last - firstMinute), megabytes(peak));
  return code;
}
