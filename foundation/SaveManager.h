#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "foundation/FileSystem/IFileSystem.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/SettingsData.h"

namespace Velmora {

// Owns the save in play, its slot and the settings, and keeps them in documents through one
// store for the whole run of the application. Main thread only.
class SaveManager {
 public:
  // Where the manager reaches parts of the game that come up after it; an empty hook is skipped.
  struct Hooks {
    std::function<void(float seconds)> showSaveIndicator;  // the UI manager's save indicator
    // Tells the player that a document could not be written (the reason is already logged).
    std::function<void(const std::string& document, const std::string& reason)> showSaveFailed;
    std::function<void()> loadInputMaps;                   // the input-map store
    std::function<void()> saveInputMaps;
    // The run's checkpoint time in seconds, reported with every cloud commit; none (0 s) while
    // no run has checkpoint statistics.
    std::function<std::optional<float>()> checkpointTime;
  };

  static constexpr int k_MaxSaveSlots = 3;
  static constexpr std::string_view k_SaveFilename = "savegamerelease";
  static constexpr std::string_view k_SettingsFilename = "settings";
  static constexpr float k_SaveIndicatorSeconds = 2.0f;

  SaveManager();
  SaveManager(const SaveManager&) = delete;
  SaveManager& operator=(const SaveManager&) = delete;

  std::optional<GameSaveData> CurrentSave;  // none before a slot is chosen and after Reset
  int CurrentSaveSlot = 0;                  // -1 after Reset
  std::optional<SettingsData> CurrentSettings;  // none until the first LoadSettings has finished
  engine::Event<> OnSaveLoaded;                 // a new save is in place (NewGame, Load)
  std::unique_ptr<IFileSystem> fileSystem;
  Hooks hooks;

  // A new save with the 30 level records in the slot, announced, then written.
  void NewGame(int slot);
  // Reads the slot's document (a new save when it is absent or unparsable), makes it current,
  // announces it and writes it back. A failed read fails the task and changes nothing.
  engine::Task<void> Load(int slot);
  // The slot's save when it holds a game (a device timestamp that is neither none nor empty).
  engine::Task<std::optional<GameSaveData>> HasGameData(int slot);
  // Stamps the device time and version and starts writing the current save to its slot.
  void Save();
  void Delete(int slot);
  void Reset();
  // Reads and applies the settings, then loads the input maps. Never fails: a read failure is
  // logged and leaves everything as it was. The first call, at start-up, also removes the
  // temporary files that interrupted writes of our documents left in the data directory.
  engine::Task<void> LoadSettings();
  void SaveSettings();

  std::string GetSaveFilename(int slot) const;
  std::string GetSettingsFilename() const;

  // The settings in force, or the defaults while none are loaded.
  const SettingsData& CurrentSettingsOrDefault() const;

 private:
  static bool checkSlot(int slot, std::string_view operation);
  void removeStaleTemporaries();

  bool staleTemporariesRemoved = false;
};

}  // namespace Velmora
