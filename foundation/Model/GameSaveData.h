#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Model/HubSaveData.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Model/OrderedIdSet.h"

// The save of one slot.
class GameSaveData {
 public:
  GameSaveData() = default;

  // A reader keeps at most this many level records (the game has 30): the save it writes back
  // then always fits under the document size a reader accepts.
  static constexpr std::size_t k_MaxLevelRecords = 4000;

  // Records are only ever appended; a deque keeps references to earlier records valid when a
  // later one is appended.
  std::deque<LevelSaveData> LEVEL_RECORDS;
  OrderedIdSet UNLOCKED_ACHIEVEMENTS;           // achievement ids, stored by name
  std::optional<OrderedIdSet> UNLOCKED_SKINS;   // skin ids, stored by name; none until skins were first evaluated
  int TOTAL_DEATHS = 0;
  HubSaveData HUB_DATA;
  bool GAME_COMPLETED = false;
  std::optional<std::string> DEVICE_TIMESTAMP;  // none or empty: the slot holds no game
  std::optional<std::string> VERSION;

  // The document text: compact JSON, keys in the order above.
  std::string ToJson() const;

  // Reads a save document. None when the text holds no document (empty, or a bare null) or cannot
  // be parsed as a JSON object. For a parse failure the reason goes to *error when given (the
  // caller logs it), otherwise it is logged as an error. Values that are present but unusable
  // are repaired field by field, each with a warning naming the field.
  static std::optional<GameSaveData> FromJson(std::string_view text, std::string* error = nullptr);

 private:
  void readJson(const SaveJson::Value& object);
};
