#pragma once

#include <optional>
#include <string_view>

#include "foundation/Model/SaveJson.h"
#include "foundation/Model/Vector3Serializer.h"

// The hub's part of a save.
class HubSaveData {
 public:
  HubSaveData() = default;

  // The hub door through which a level was last entered; none until the first entry.
  std::optional<Vector3Serializer> LAST_POS;
  // The skin id the hero wears (0 is Normal), stored as its number.
  int CURRENT_SKIN = 0;

  void WriteJson(SaveJson& out) const;
  // A skin id outside the skin table reads as Normal, with a warning.
  void ReadJson(const SaveJson::Value& object, std::string_view where);
};
