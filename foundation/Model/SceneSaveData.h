#pragma once

#include <string_view>

#include "foundation/Model/SaveJson.h"

// The part of a record that ties it to a scene of the build. Only level records derive from it.
class SceneSaveData {
 public:
  explicit SceneSaveData(int buildIndex) : SCENE_ID(buildIndex) {}

  int SCENE_ID;             // build index of the level's scene; the key of lookups by build index
  int COMPLETED_COUNT = 0;  // completions of the level; above 0 means completed once

 protected:
  // A derived record writes its own fields first, then these.
  void writeSceneFields(SaveJson& out) const;
  void readSceneFields(const SaveJson::Value& object, std::string_view where);
};
