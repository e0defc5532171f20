/*
 * Builds a level record from a scene's build index and moves it to and from JSON. The constructor
 * derives WORLD and LEVEL from the scene's name, and ReadJson then overwrites them when the
 * document has those keys. The fields inherited from SceneSaveData share the same JSON object and
 * are handled last in both directions.
 */
#include "foundation/Model/LevelSaveData.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"

namespace {

// Decimal digits only, the whole text; anything else (such as "--") gives 0.
template <typename Text>
int parseOrZero(const Text& text) {
  std::string_view view(text);
  int value = 0;
  auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
  // Parsing stops at the first character that is not part of a number, so the end must also be
  // checked. "3" gives 3, while "3b" stops early and gives 0, as does a number too large for an
  // int.
  if (ec != std::errc() || end != view.data() + view.size() || view.empty()) return 0;
  return value;
}

}  // namespace

LevelSaveData::LevelSaveData(int buildIndex) : SceneSaveData(buildIndex) {
  const auto [worldText, levelText] = BasicUtils::getSceneWorldAndLevel(buildIndex);
  WORLD = parseOrZero(worldText);
  LEVEL = parseOrZero(levelText);
}

void LevelSaveData::WriteJson(SaveJson& out) const {
  out.BeginObject();
  out.Key("UNLOCKED");
  out.Bool(UNLOCKED);
  out.Key("WORLD");
  out.Int(WORLD);
  out.Key("LEVEL");
  out.Int(LEVEL);
  out.Key("TIME");
  out.Float(TIME);
  out.Key("DEATHS");
  out.Int(DEATHS);
  out.Key("GRAPPLES");
  out.Int(GRAPPLES);
  out.Key("ROBOT_IDS");
  out.BeginArray();
  for (int id : ROBOT_IDS) out.Int(id);
  out.EndArray();
  writeSceneFields(out);
  out.EndObject();
}

void LevelSaveData::ReadJson(const SaveJson::Value& object, std::string_view where) {
  SaveJson::ReadBool(object, "UNLOCKED", UNLOCKED, where);
  SaveJson::ReadInt(object, "WORLD", WORLD, where);
  SaveJson::ReadInt(object, "LEVEL", LEVEL, where);
  SaveJson::ReadFloat(object, "TIME", TIME, where);
  SaveJson::ReadInt(object, "DEATHS", DEATHS, where);
  SaveJson::ReadInt(object, "GRAPPLES", GRAPPLES, where);

  const std::string botsPath = std::string(where) + "ROBOT_IDS";
  if (const SaveJson::Value* bots = SaveJson::Find(object, "ROBOT_IDS")) {
    if (bots->is_null()) {
      SaveJson::Warn(botsPath, "is null; read as no bots");
    } else if (!bots->is_array()) {
      SaveJson::WarnWrongType(botsPath, "an array of bot indices", *bots);
    } else {
      for (std::size_t i = 0; i < bots->size(); ++i) {
        const SaveJson::Value& element = (*bots)[i];
        const std::string elementPath = botsPath + "[" + std::to_string(i) + "]";
        std::optional<int> id = SaveJson::AsInt(element);
        // The empty case is tested first because the later tests read the value. Reading [3, 9, 3,
        // 0] keeps 3 and 0: 9 is out of range and the second 3 is a repeat.
        if (!id || *id < 0 || *id >= Constants::BOTS_PER_LEVEL) {
          SaveJson::WarnWrongType(elementPath, "a bot index 0..7", element, "dropped");
        } else if (std::find(ROBOT_IDS.begin(), ROBOT_IDS.end(), *id) != ROBOT_IDS.end()) {
          // Repeats must go because GetTotalBots and HasAllBotsInWorld count the entries without
          // comparing them.
          SaveJson::Warn(elementPath, "repeats bot " + std::to_string(*id) + "; dropped");
        } else {
          ROBOT_IDS.push_back(*id);
        }
      }
    }
  }
  readSceneFields(object, where);
}
