#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Cursor.h"
#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"
#include "engine/core/Screen.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Template.h"
#include "engine/files/Paths.h"
#include "engine/locale/Locale.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StartupLocaleSelector.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics2D.h"

// Guards for the process-wide settings a test changes. Each one notes the setting as it finds it
// and puts it back when it goes, however the test ends: a failed ASSERT returns from the test
// body, and a restore written at the end of the body would never run, leaking the change into
// every test after it. Declare the guard before the engine a test makes, so the engine has gone
// by the time the setting is put back.
//
//   testsupport::ScopedContentDirectory content(dir.path().string());
//   testsupport::ScopedScreenSize screen(480, 270);
//
// A fixture holds them as members (or as std::optional members it fills in SetUp).
namespace testsupport {

// Any assignable global, such as a hook or a provider: BasicUtils::activeSceneIndexProvider.
template <class T>
class ScopedOverride {
 public:
  explicit ScopedOverride(T& variable) : variable_(variable), saved_(variable) {}
  ScopedOverride(T& variable, T value) : ScopedOverride(variable) { variable_ = std::move(value); }
  ~ScopedOverride() { variable_ = std::move(saved_); }
  ScopedOverride(const ScopedOverride&) = delete;
  ScopedOverride& operator=(const ScopedOverride&) = delete;

 private:
  T& variable_;
  T saved_;
};

// engine::Paths' content directory. The template cache is emptied at each change, as the
// templates read from one directory are not those of the other.
class ScopedContentDirectory {
 public:
  ScopedContentDirectory() : saved_(engine::Paths::ContentPath()) {}
  explicit ScopedContentDirectory(std::string path) : ScopedContentDirectory() {
    engine::Paths::SetContentPath(std::move(path));
    engine::Template::ClearCache();
  }
  ~ScopedContentDirectory() {
    engine::Paths::SetContentPath(saved_);
    engine::Template::ClearCache();
  }
  ScopedContentDirectory(const ScopedContentDirectory&) = delete;
  ScopedContentDirectory& operator=(const ScopedContentDirectory&) = delete;

  // The directory in use before this one.
  const std::string& previous() const { return saved_; }

 private:
  std::string saved_;
};

// engine::Screen's size and safe area. The safe area is put back only when it was not the whole
// screen (Screen::SetSize clears it to the whole screen anyway).
class ScopedScreenSize {
 public:
  ScopedScreenSize()
      : width_(engine::Screen::width()), height_(engine::Screen::height()), safeArea_(engine::Screen::safeArea()) {}
  ScopedScreenSize(int width, int height) : ScopedScreenSize() { engine::Screen::SetSize(width, height); }
  ScopedScreenSize(int width, int height, engine::Rect safeArea) : ScopedScreenSize(width, height) {
    engine::Screen::SetSafeArea(safeArea);
  }
  ~ScopedScreenSize() {
    engine::Screen::SetSize(width_, height_);
    const engine::Rect whole{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    if (!(safeArea_ == whole)) engine::Screen::SetSafeArea(safeArea_);
  }
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

  int previousWidth() const { return width_; }
  int previousHeight() const { return height_; }

 private:
  int width_;
  int height_;
  engine::Rect safeArea_;
};

// engine::Physics2D's gravity.
class ScopedGravity {
 public:
  ScopedGravity() : saved_(engine::Physics2D::gravity()) {}
  explicit ScopedGravity(engine::Vector2 gravity) : ScopedGravity() { engine::Physics2D::SetGravity(gravity); }
  ~ScopedGravity() { engine::Physics2D::SetGravity(saved_); }
  ScopedGravity(const ScopedGravity&) = delete;
  ScopedGravity& operator=(const ScopedGravity&) = delete;

 private:
  engine::Vector2 saved_;
};

// engine::Application's platform (desktop or phone).
class ScopedPlatform {
 public:
  ScopedPlatform() : saved_(engine::Application::platform()) {}
  explicit ScopedPlatform(engine::Application::Platform platform) : ScopedPlatform() {
    engine::Application::SetPlatform(platform);
  }
  ~ScopedPlatform() { engine::Application::SetPlatform(saved_); }
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  engine::Application::Platform saved_;
};

// engine::Application's focus (the runner reports it; tests play at losing it).
class ScopedApplicationFocus {
 public:
  ScopedApplicationFocus() : saved_(engine::Application::isFocused()) {}
  ~ScopedApplicationFocus() { engine::Application::SetFocused(saved_); }
  ScopedApplicationFocus(const ScopedApplicationFocus&) = delete;
  ScopedApplicationFocus& operator=(const ScopedApplicationFocus&) = delete;

 private:
  bool saved_;
};

// engine::Application's quit request: a test that quits is not left with the program stopping.
class ScopedApplicationQuit {
 public:
  ScopedApplicationQuit() : saved_(engine::Application::quitRequested()) {}
  ~ScopedApplicationQuit() {
    if (saved_) {
      engine::Application::Quit();
    } else {
      engine::Application::ResetQuitForTests();
    }
  }
  ScopedApplicationQuit(const ScopedApplicationQuit&) = delete;
  ScopedApplicationQuit& operator=(const ScopedApplicationQuit&) = delete;

 private:
  bool saved_;
};

// engine::Cursor's visibility and confinement (the game manager sets them as play starts and
// stops).
class ScopedCursor {
 public:
  ScopedCursor() : visible_(engine::Cursor::visible()), confined_(engine::Cursor::confined()) {}
  ~ScopedCursor() {
    engine::Cursor::SetVisible(visible_);
    engine::Cursor::SetConfined(confined_);
  }
  ScopedCursor(const ScopedCursor&) = delete;
  ScopedCursor& operator=(const ScopedCursor&) = delete;

 private:
  bool visible_;
  bool confined_;
};

// The log's minimum level.
class ScopedLogLevel {
 public:
  explicit ScopedLogLevel(engine::LogLevel minimum) : saved_(engine::Log::Level()) { engine::Log::SetLevel(minimum); }
  ~ScopedLogLevel() { engine::Log::SetLevel(saved_); }
  ScopedLogLevel(const ScopedLogLevel&) = delete;
  ScopedLogLevel& operator=(const ScopedLogLevel&) = delete;

 private:
  engine::LogLevel saved_;
};

// A task scheduler's inline background work. The scheduler belongs to an engine: the guard must
// go before it does.
class ScopedInlineBackgroundWork {
 public:
  ScopedInlineBackgroundWork(engine::TaskScheduler& tasks, bool on)
      : tasks_(tasks), saved_(tasks.inlineBackgroundWork()) {
    tasks_.SetInlineBackgroundWork(on);
  }
  ~ScopedInlineBackgroundWork() { tasks_.SetInlineBackgroundWork(saved_); }
  ScopedInlineBackgroundWork(const ScopedInlineBackgroundWork&) = delete;
  ScopedInlineBackgroundWork& operator=(const ScopedInlineBackgroundWork&) = delete;

 private:
  engine::TaskScheduler& tasks_;
  bool saved_;
};

// engine::BuildSettings' scene list.
class ScopedBuildList {
 public:
  ScopedBuildList() {
    for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) saved_.push_back(engine::BuildSettings::ScenePath(i));
  }
  explicit ScopedBuildList(std::vector<std::string> paths) : ScopedBuildList() {
    engine::BuildSettings::SetScenes(std::move(paths));
  }
  ~ScopedBuildList() { engine::BuildSettings::SetScenes(saved_); }
  ScopedBuildList(const ScopedBuildList&) = delete;
  ScopedBuildList& operator=(const ScopedBuildList&) = delete;

 private:
  std::vector<std::string> saved_;
};

// The game's engine::LocalizationSettings: the locales offered, the selector chain and the
// selected locale. The chain is emptied while the selection is put back, so that no selector
// (the player-preference one writes a preference) hears of it; a settings object that had no
// selection keeps the last one (there is no way to clear it).
class ScopedLocalization {
 public:
  ScopedLocalization()
      : available_(settings().AvailableLocales()),
        selectors_(settings().StartupSelectors()),
        selected_(settings().SelectedLocale()) {}
  ~ScopedLocalization() {
    engine::LocalizationSettings& s = settings();
    s.SetStartupSelectors({});
    s.SetAvailableLocales(available_);
    if (selected_) s.SetSelectedLocale(*selected_);
    s.SetStartupSelectors(selectors_);
  }
  ScopedLocalization(const ScopedLocalization&) = delete;
  ScopedLocalization& operator=(const ScopedLocalization&) = delete;

 private:
  static engine::LocalizationSettings& settings() { return engine::LocalizationSettings::Instance(); }

  std::vector<engine::Locale> available_;
  std::vector<std::shared_ptr<engine::StartupLocaleSelector>> selectors_;
  std::optional<engine::Locale> selected_;
};

}  // namespace testsupport
