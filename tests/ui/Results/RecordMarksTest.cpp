/*
 * Checks which values of a finished run RecordMarks::Compare marks against a stored record. A
 * value is marked when the run's is strictly lower, or when the stored one is -1, which stands for
 * no record. The table gives time, grapples and deaths the same relation and expects one shared
 * answer; a separate test gives them relations that differ.
 */
#include "ui/Results/RecordMarks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/Model/LevelSaveData.h"

namespace {

// One value of the record against the run's; the same rule holds for time, grapples and deaths.
struct MarkCase {
  const char* name;
  float storedTime, runTime;
  int storedCount, runCount;
  bool marked;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }


class RecordMarksTable : public ::testing::TestWithParam<MarkCase> {};

TEST_P(RecordMarksTable, OnlyAStrictlyLowerValueOrAMissingRecordIsMarked) {
  const MarkCase& c = GetParam();
  LevelSaveData stored(-1);
  stored.TIME = c.storedTime;
  stored.GRAPPLES = c.storedCount;
  stored.DEATHS = c.storedCount;
  LevelSaveData run(-1);
  run.TIME = c.runTime;
  run.GRAPPLES = c.runCount;
  run.DEATHS = c.runCount;
  const RecordMarks marks = RecordMarks::Compare(stored, run);
  EXPECT_EQ(marks.time, c.marked);
  EXPECT_EQ(marks.grapples, c.marked);
  EXPECT_EQ(marks.deaths, c.marked);
}

// A missing record has to be told apart before the values are compared: neither 500 nor 0 is below
// -1, yet both runs are marked. A stored 0 is a real record, so equalling it marks nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, RecordMarksTable,
    ::testing::Values(MarkCase{"NoRecordYet", -1.0f, 500.0f, -1, 40, true},
                      MarkCase{"NoRecordAndAZeroRun", -1.0f, 0.0f, -1, 0, true},
                      MarkCase{"Better", 10.0f, 9.99f, 4, 3, true},
                      MarkCase{"Equal", 10.0f, 10.0f, 3, 3, false},
                      MarkCase{"Worse", 10.0f, 10.01f, 3, 4, false},
                      MarkCase{"ZeroRecordEqualled", 0.0f, 0.0f, 0, 0, false}),
    [](const ::testing::TestParamInfo<MarkCase>& named) { return std::string(named.param.name); });

TEST(RecordMarks, EachValueIsComparedOnItsOwn) {
  LevelSaveData stored(-1);
  stored.TIME = 30.0f;
  // Only grapples lacks a record, so 12 is marked while the time, 31 against 30, is not.
  stored.GRAPPLES = -1;
  stored.DEATHS = 2;
  LevelSaveData run(-1);
  run.TIME = 31.0f;
  run.GRAPPLES = 12;
  run.DEATHS = 1;
  const RecordMarks marks = RecordMarks::Compare(stored, run);
  EXPECT_FALSE(marks.time);
  EXPECT_TRUE(marks.grapples);
  EXPECT_TRUE(marks.deaths);
}

}  // namespace
