#pragma once

#include <string_view>
#include <vector>

#include "foundation/Model/SaveJson.h"
#include "foundation/Model/SceneSaveData.h"

// One level's best results and rescued bots. Also used on its own as the run's statistics.
// In TIME, DEATHS and GRAPPLES, -1 means "no result yet".
class LevelSaveData : public SceneSaveData {
 public:
  // WORLD and LEVEL come from the name of the scene at the build index; 0 when the name carries
  // no world and level (or the index has no scene).
  explicit LevelSaveData(int buildIndex);

  bool UNLOCKED = false;
  int WORLD = -1;
  int LEVEL = -1;
  float TIME = -1.0f;  // best completion time, seconds
  int DEATHS = -1;
  int GRAPPLES = -1;
  std::vector<int> ROBOT_IDS;  // indices 0..7 of the bots rescued

  void WriteJson(SaveJson& out) const;
  // Applies the keys present in the object. Bot indices outside 0..7 and repeated ones are
  // dropped with a warning: other code uses them as indices into the level's bots.
  void ReadJson(const SaveJson::Value& object, std::string_view where);
};
