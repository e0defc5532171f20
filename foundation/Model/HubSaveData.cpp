/*
 * Writes and reads the hub's last position and worn skin inside the save's document, checking the
 * skin number against the skin table only on reading.
 */
#include "foundation/Model/HubSaveData.h"

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/Model/SaveIdNames.h"

void HubSaveData::WriteJson(SaveJson& out) const {
  out.BeginObject();
  out.Key("LAST_POS");
  if (LAST_POS) {
    LAST_POS->WriteJson(out);
  } else {
    out.Null();
  }
  out.Key("CURRENT_SKIN");
  out.Int(CURRENT_SKIN);
  out.EndObject();
}

void HubSaveData::ReadJson(const SaveJson::Value& object, std::string_view where) {
  if (const SaveJson::Value* position = SaveJson::Find(object, "LAST_POS")) {
    if (position->is_null()) {
      LAST_POS.reset();
    } else if (position->is_object()) {
      // Starts from the origin, not from the current LAST_POS, so a coordinate the reader leaves
      // alone stays 0.
      Vector3Serializer read(0.0f, 0.0f, 0.0f);
      read.ReadJson(*position, std::string(where) + "LAST_POS.");
      LAST_POS = read;
    } else {
      SaveJson::WarnWrongType(std::string(where) + "LAST_POS", "a position or null", *position);
    }
  }

  SaveJson::ReadInt(object, "CURRENT_SKIN", CURRENT_SKIN, where);
  if (SaveIdNames::NameOf(SaveIdNames::Skins(), CURRENT_SKIN).empty()) {
    // The warning is built before the reset below, so it reports the number that was rejected.
    SaveJson::Warn(std::string(where) + "CURRENT_SKIN", "is " + std::to_string(CURRENT_SKIN) + ", not a skin; Normal used");
    CURRENT_SKIN = 0;
  }
}
