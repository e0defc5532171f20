#include "foundation/SaveManager.h"

#include <exception>
#include <set>
#include <string>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/input/InputSystem.h"
#include "engine/input/UserDataStore.h"
#include "foundation/FileSystem/AndroidFileSystem.h"
#include "foundation/FileSystem/DeviceTime.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Util/Constants.h"

namespace Velmora {

SaveManager::SaveManager()
    : fileSystem(std::make_unique<AndroidFileSystem>([this]() -> std::optional<float> {
        return hooks.checkpointTime ? hooks.checkpointTime() : std::nullopt;
      })) {
  fileSystem->OnWriteFailed = [this](const std::string& document, const std::string& reason) {
    if (hooks.showSaveFailed) hooks.showSaveFailed(document, reason);
  };
  // The input maps live in the input library's active store (the input manager plugs it in).
  hooks.loadInputMaps = [] {
    engine::InputSystem* input = engine::InputSystem::Get();
    if (engine::UserDataStore* store = input ? input->userDataStore() : nullptr) store->Load();
  };
  hooks.saveInputMaps = [this] {
    // Until the settings are read the stored maps may not have been either: saving now could
    // put the defaults over the player's bindings.
    if (!CurrentSettings) {
      engine::Log::Warning("The input maps are not saved while no settings are loaded");
      return;
    }
    engine::InputSystem* input = engine::InputSystem::Get();
    if (engine::UserDataStore* store = input ? input->userDataStore() : nullptr) store->Save();
  };
}

void SaveManager::removeStaleTemporaries() {
  if (staleTemporariesRemoved) return;
  staleTemporariesRemoved = true;
  const std::string extension = fileSystem->FileExtension();
  std::set<std::string> ours{GetSettingsFilename(), "preferences.json"};
  for (int slot = 0; slot < k_MaxSaveSlots; ++slot) ours.insert(GetSaveFilename(slot));
  const std::set<std::string> documents = ours;
  for (const std::string& name : documents) ours.insert(name + ".original");
  engine::Files::RemoveStaleTemporaries(engine::Paths::PersistentDataPath(),
                                        [&ours](std::string_view name) { return ours.count(std::string(name)) > 0; });
}

bool SaveManager::checkSlot(int slot, std::string_view operation) {
  if (slot >= 0 && slot < k_MaxSaveSlots) return true;
  engine::Log::Error(std::string(operation) + ": there is no save slot " + std::to_string(slot) + " (slots are 0 to " +
                     std::to_string(k_MaxSaveSlots - 1) + ")");
  return false;
}

void SaveManager::NewGame(int slot) {
  if (!checkSlot(slot, "NewGame")) return;
  CurrentSaveSlot = slot;
  CurrentSave = GameSaveData();
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      GameDataExtensionMethods::GetOrCreateLevelRecord(*CurrentSave, world, level);
    }
  }
  OnSaveLoaded.Invoke();
  Save();
}

// The coroutines here name a task before awaiting it: GCC 12 can destroy the temporaries of an
// awaited expression twice.
engine::Task<void> SaveManager::Load(int slot) {
  if (!checkSlot(slot, "Load")) throw std::out_of_range("Load: there is no save slot " + std::to_string(slot));
  engine::Task<std::optional<GameSaveData>> reading =
      fileSystem->ReadFile<GameSaveData>(fileSystem->BaseDirectory(), GetSaveFilename(slot));
  std::optional<GameSaveData> read = co_await reading;
  // Only a read that worked moves the manager to the slot: after a failure a later Save must
  // not write the earlier save into this slot's document.
  CurrentSaveSlot = slot;
  CurrentSave = read ? std::move(*read) : GameSaveData();
  OnSaveLoaded.Invoke();
  Save();
}

engine::Task<std::optional<GameSaveData>> SaveManager::HasGameData(int slot) {
  if (!checkSlot(slot, "HasGameData")) co_return std::nullopt;
  engine::Task<std::optional<GameSaveData>> reading =
      fileSystem->ReadFile<GameSaveData>(fileSystem->BaseDirectory(), GetSaveFilename(slot));
  std::optional<GameSaveData> read = co_await reading;
  if (read && read->DEVICE_TIMESTAMP && !read->DEVICE_TIMESTAMP->empty()) co_return read;
  co_return std::nullopt;
}

void SaveManager::Save() {
  if (!CurrentSave) {
    engine::Log::Warning("Save called with no current save loaded");
    return;
  }
  CurrentSave->DEVICE_TIMESTAMP = DeviceTime::Now();
  CurrentSave->VERSION = engine::Application::version();
  fileSystem->WriteFile(fileSystem->BaseDirectory(), GetSaveFilename(CurrentSaveSlot), *CurrentSave);
  if (hooks.showSaveIndicator) hooks.showSaveIndicator(k_SaveIndicatorSeconds);
}

void SaveManager::Delete(int slot) {
  if (!checkSlot(slot, "Delete")) return;
  fileSystem->DeleteFile(fileSystem->BaseDirectory(), GetSaveFilename(slot));
}

void SaveManager::Reset() {
  CurrentSave.reset();
  CurrentSaveSlot = -1;
}

engine::Task<void> SaveManager::LoadSettings() {
  removeStaleTemporaries();
  std::optional<SettingsData> read;
  std::exception_ptr failure;
  try {
    engine::Task<std::optional<SettingsData>> reading =
        fileSystem->ReadFile<SettingsData>(fileSystem->BaseDirectory(), GetSettingsFilename());
    read = co_await reading;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("The settings could not be loaded: ") + e.what());
    } catch (...) {
      engine::Log::Error("The settings could not be loaded");
    }
    co_return;
  }
  CurrentSettings = read ? std::move(*read) : SettingsData();
  GameDataExtensionMethods::ApplyToApp(*CurrentSettings);
  if (hooks.loadInputMaps) hooks.loadInputMaps();
}

void SaveManager::SaveSettings() {
  // Writing "no settings" would wipe the stored ones, which may only have failed to load.
  if (CurrentSettings) {
    fileSystem->WriteFile(fileSystem->BaseDirectory(), GetSettingsFilename(), *CurrentSettings);
  } else {
    engine::Log::Warning("SaveSettings called with no settings loaded; the settings document is left as it is");
  }
  if (hooks.saveInputMaps) hooks.saveInputMaps();
}

std::string SaveManager::GetSaveFilename(int slot) const {
  return std::string(k_SaveFilename) + std::to_string(slot) + fileSystem->FileExtension();
}

std::string SaveManager::GetSettingsFilename() const { return std::string(k_SettingsFilename) + fileSystem->FileExtension(); }

const SettingsData& SaveManager::CurrentSettingsOrDefault() const {
  static const SettingsData k_Defaults;
  return CurrentSettings ? *CurrentSettings : k_Defaults;
}

}  // namespace Velmora
