#pragma once

class LevelSaveData;

// Which of a finished run's values beat the level's stored record: strictly lower wins, and a
// record without a value (-1) is beaten by any run.
struct RecordMarks {
  bool time = false;
  bool grapples = false;
  bool deaths = false;

  static RecordMarks Compare(const LevelSaveData& stored, const LevelSaveData& run);
};
