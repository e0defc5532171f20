/*
 * Marks time, grapples and deaths separately: with 3 deaths stored, a run with 2 sets the mark,
 * another 3 does not.
 */
#include "ui/Results/RecordMarks.h"

#include "foundation/Model/LevelSaveData.h"

RecordMarks RecordMarks::Compare(const LevelSaveData& stored, const LevelSaveData& run) {
  RecordMarks marks;
  marks.time = stored.TIME == -1.0f || run.TIME < stored.TIME;
  marks.grapples = stored.GRAPPLES == -1 || run.GRAPPLES < stored.GRAPPLES;
  marks.deaths = stored.DEATHS == -1 || run.DEATHS < stored.DEATHS;
  return marks;
}
