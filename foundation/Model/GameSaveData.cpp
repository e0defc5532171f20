/*
 * Turns a whole save into one JSON document and back. ToJson passes a single SaveJson writer
 * through the level records and the hub, so the nested parts land in the same text. FromJson
 * parses the text first and then lets readJson fill a newly built save, so a field whose key is
 * absent or has the wrong type keeps its default. Each nested reader receives a path prefix, which
 * lets its warnings name the exact field.
 */
#include "foundation/Model/GameSaveData.h"

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/Model/SaveIdNames.h"
#include "foundation/Model/SaveJson.h"

namespace {
constexpr std::string_view k_Where = "Save data: ";
}  // namespace

std::string GameSaveData::ToJson() const {
  SaveJson out;
  out.BeginObject();
  out.Key("LEVEL_RECORDS");
  out.BeginArray();
  for (const LevelSaveData& record : LEVEL_RECORDS) record.WriteJson(out);
  out.EndArray();
  out.Key("UNLOCKED_ACHIEVEMENTS");
  out.IdSet(UNLOCKED_ACHIEVEMENTS, SaveIdNames::Achievements());
  out.Key("UNLOCKED_SKINS");
  // Null and an empty array mean different things: null says skins were never evaluated, while an
  // empty array says they were and none was unlocked. Writing one for the other would lose that on
  // the next read.
  if (UNLOCKED_SKINS) {
    out.IdSet(*UNLOCKED_SKINS, SaveIdNames::Skins());
  } else {
    out.Null();
  }
  out.Key("TOTAL_DEATHS");
  out.Int(TOTAL_DEATHS);
  out.Key("HUB_DATA");
  HUB_DATA.WriteJson(out);
  out.Key("GAME_COMPLETED");
  out.Bool(GAME_COMPLETED);
  out.Key("DEVICE_TIMESTAMP");
  if (DEVICE_TIMESTAMP) {
    out.Text(*DEVICE_TIMESTAMP);
  } else {
    out.Null();
  }
  out.Key("VERSION");
  if (VERSION) {
    out.Text(*VERSION);
  } else {
    out.Null();
  }
  out.EndObject();
  return out.Result();
}

std::optional<GameSaveData> GameSaveData::FromJson(std::string_view text, std::string* error) {
  std::optional<SaveJson::Value> document = SaveJson::ParseDocument(text, "Save data", error);
  // Text without a document and text that fails to parse both return none here; only the error
  // text tells them apart.
  if (!document) return std::nullopt;
  GameSaveData save;
  save.readJson(*document);
  return save;
}

// Expects a newly built save: records are appended to LEVEL_RECORDS without clearing it first, so
// a second call on the same object would add to the first.
void GameSaveData::readJson(const SaveJson::Value& object) {
  const std::string where(k_Where);

  if (const SaveJson::Value* records = SaveJson::Find(object, "LEVEL_RECORDS")) {
    if (records->is_null()) {
      SaveJson::Warn(where + "LEVEL_RECORDS", "is null; read as no records");
    } else if (!records->is_array()) {
      SaveJson::WarnWrongType(where + "LEVEL_RECORDS", "an array of level records", *records);
    } else {
      for (std::size_t i = 0; i < records->size(); ++i) {
        // The limit counts records kept, not array elements. With 4001 objects the last is
        // dropped, but if one of the first 4000 elements is not an object, that one is skipped and
        // the last still fits.
        if (LEVEL_RECORDS.size() == k_MaxLevelRecords) {
          SaveJson::Warn(where + "LEVEL_RECORDS", "holds more than the " + std::to_string(k_MaxLevelRecords) +
                                                      " records a save may hold; the rest are dropped");
          break;
        }
        const SaveJson::Value& element = (*records)[i];
        // The index is the element's position in the document. Once an element has been dropped,
        // it no longer matches the position in LEVEL_RECORDS.
        const std::string path = where + "LEVEL_RECORDS[" + std::to_string(i) + "]";
        if (!element.is_object()) {
          SaveJson::WarnWrongType(path, "a level record", element, "dropped");
          continue;
        }
        // The build index 0 is only a starting point, as the constructor requires one. Keys found
        // in the element then replace the values derived from it.
        LevelSaveData record(0);
        record.ReadJson(element, path + ".");
        LEVEL_RECORDS.push_back(std::move(record));
      }
    }
  }

  if (const SaveJson::Value* achievements = SaveJson::Find(object, "UNLOCKED_ACHIEVEMENTS")) {
    if (achievements->is_null()) {
      SaveJson::Warn(where + "UNLOCKED_ACHIEVEMENTS", "is null; read as none unlocked");
    } else if (!achievements->is_array()) {
      SaveJson::WarnWrongType(where + "UNLOCKED_ACHIEVEMENTS", "an array of achievement names", *achievements);
    } else {
      SaveJson::ReadIdSet(*achievements, SaveIdNames::Achievements(), UNLOCKED_ACHIEVEMENTS,
                          where + "UNLOCKED_ACHIEVEMENTS");
    }
  }

  // Null is a legal value here: no skin evaluation has run yet.
  if (const SaveJson::Value* skins = SaveJson::Find(object, "UNLOCKED_SKINS")) {
    if (skins->is_null()) {
      UNLOCKED_SKINS.reset();
    } else if (!skins->is_array()) {
      SaveJson::WarnWrongType(where + "UNLOCKED_SKINS", "an array of skin names or null", *skins);
    } else {
      // The set has to exist before reading, so that an empty array gives an empty set rather than
      // none.
      if (!UNLOCKED_SKINS) UNLOCKED_SKINS.emplace();
      SaveJson::ReadIdSet(*skins, SaveIdNames::Skins(), *UNLOCKED_SKINS, where + "UNLOCKED_SKINS");
    }
  }

  SaveJson::ReadInt(object, "TOTAL_DEATHS", TOTAL_DEATHS, where);

  if (const SaveJson::Value* hub = SaveJson::Find(object, "HUB_DATA")) {
    if (hub->is_null()) {
      SaveJson::Warn(where + "HUB_DATA", "is null; read as a new hub");
    } else if (!hub->is_object()) {
      SaveJson::WarnWrongType(where + "HUB_DATA", "a hub record", *hub);
    } else {
      HUB_DATA.ReadJson(*hub, where + "HUB_DATA.");
    }
  }

  SaveJson::ReadBool(object, "GAME_COMPLETED", GAME_COMPLETED, where);
  SaveJson::ReadText(object, "DEVICE_TIMESTAMP", DEVICE_TIMESTAMP, where);
  SaveJson::ReadText(object, "VERSION", VERSION, where);
}
