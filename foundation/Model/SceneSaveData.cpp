#include "foundation/Model/SceneSaveData.h"

#include <nlohmann/json.hpp>

void SceneSaveData::writeSceneFields(SaveJson& out) const {
  out.Key("SCENE_ID");
  out.Int(SCENE_ID);
  out.Key("COMPLETED_COUNT");
  out.Int(COMPLETED_COUNT);
}

void SceneSaveData::readSceneFields(const SaveJson::Value& object, std::string_view where) {
  SaveJson::ReadInt(object, "SCENE_ID", SCENE_ID, where);
  SaveJson::ReadInt(object, "COMPLETED_COUNT", COMPLETED_COUNT, where);
}
