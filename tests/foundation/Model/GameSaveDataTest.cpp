/*
 * Checks how a save is turned into JSON text and read back. Writing is pinned to exact text,
 * including key order and float format, and round trips must lose nothing. Reading is tolerant: a
 * bad value is dropped or replaced with a warning that names its path, and the rest of the
 * document is still used, while text that holds no JSON object gives no save. LogCapture is
 * created just before the step under test, so its entries can be counted. The last tests bound the
 * cost of hostile or huge input, both in the log and in the rewritten file.
 */
#include "foundation/Model/GameSaveData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/core/LogCapture.h"
#include "foundation/Model/SaveJson.h"
#include "tests/foundation/Model/ModelScenes.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Writes one record alone through the same writer a whole save uses, so its text can be compared
// without the surrounding document.
std::string recordText(const LevelSaveData& record) {
  SaveJson out;
  record.WriteJson(out);
  return out.Result();
}

}  // namespace

// The scene list from the base class matters here because building a LevelSaveData looks up its
// world and level by build index.
class GameSaveDataTest : public ModelScenes {};

TEST_F(GameSaveDataTest, WritesTheDocumentedGoldenTexts) {
  // A new save writes achievements as an empty list but skins as null: the skin set is optional
  // and starts absent, which is a different state from an empty set.
  EXPECT_EQ(GameSaveData().ToJson(),
            R"({"LEVEL_RECORDS":[],"UNLOCKED_ACHIEVEMENTS":[],"UNLOCKED_SKINS":null,"TOTAL_DEATHS":0,)"
            R"("HUB_DATA":{"LAST_POS":null,"CURRENT_SKIN":0},"GAME_COMPLETED":false,"DEVICE_TIMESTAMP":null,"VERSION":null})");

  LevelSaveData record(IndexOf(1, 2));
  // The golden text below spells out SCENE_ID 7, so a changed scene list should stop here instead
  // of showing up as a text mismatch.
  ASSERT_EQ(record.SCENE_ID, 7);
  EXPECT_EQ(recordText(record),
            R"({"UNLOCKED":false,"WORLD":1,"LEVEL":2,"TIME":-1.0,"DEATHS":-1,"GRAPPLES":-1,"ROBOT_IDS":[],"SCENE_ID":7,"COMPLETED_COUNT":0})");
  record.TIME = 75.5f;
  record.ROBOT_IDS = {0, 3};
  EXPECT_NE(recordText(record).find(R"("TIME":75.5,"DEATHS":-1,"GRAPPLES":-1,"ROBOT_IDS":[0,3],)"), std::string::npos);

  GameSaveData save;
  save.HUB_DATA.LAST_POS = Vector3Serializer(12.5f, 3.0f, 0.0f);
  save.HUB_DATA.CURRENT_SKIN = 6;
  save.UNLOCKED_SKINS = OrderedIdSet{0, 6};
  // Ids are stored in memory as numbers and written as names: 9 becomes COMPLETED_FIRST_LEVEL and
  // 0 becomes SAVED_FIRST_BOT. Giving 9 first makes insertion order differ from numeric order.
  save.UNLOCKED_ACHIEVEMENTS = OrderedIdSet{9, 0};
  // The inner quotes check that text is escaped on the way out.
  save.DEVICE_TIMESTAMP = "25/12/2024 \"19:57\"";
  const std::string text = save.ToJson();
  EXPECT_NE(text.find(R"("HUB_DATA":{"LAST_POS":{"x":12.5,"y":3.0,"z":0.0},"CURRENT_SKIN":6})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("UNLOCKED_SKINS":["Normal","Protovesk"])"), std::string::npos) << text;
  // Insertion order, not value order.
  EXPECT_NE(text.find(R"("UNLOCKED_ACHIEVEMENTS":["COMPLETED_FIRST_LEVEL","SAVED_FIRST_BOT"])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("DEVICE_TIMESTAMP":"25/12/2024 \"19:57\"")"), std::string::npos) << text;
}

TEST_F(GameSaveDataTest, FloatsAreShortestTextAndReadBackBitForBit) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole numbers keep a trailing .0 so they still read as floats, and 1e20 switches to exponent
  // form while 16777216 stays in plain digits.
  for (const Case& c : {Case{1.0f, "1.0"}, Case{-1.0f, "-1.0"}, Case{0.0f, "0.0"}, Case{75.5f, "75.5"},
                        Case{12.3456f, "12.3456"}, Case{0.1f, "0.1"}, Case{1e20f, "1e+20"}, Case{16777216.0f, "16777216.0"}}) {
    EXPECT_EQ(SaveJson::FloatText(c.value), c.text);
  }

  // The fixed seed makes each run test the same values, so a failure can be repeated.
  std::mt19937 random(1234);
  std::uniform_int_distribution<std::uint32_t> bits;
  GameSaveData save;
  // 7.038531e-26 is the one float whose shortest text goes wrong when read through a double.
  std::vector<float> written = {7.038531e-26f, -7.038531e-26f, 1e-45f, 3.4028235e38f, -0.0f};
  for (float value : written) save.LEVEL_RECORDS.emplace_back(0).TIME = value;
  // The total of 2000 stays below the 4000 records a save may hold; a larger number would be cut
  // on reading and fail the size check.
  while (written.size() < 2000) {
    float value = std::bit_cast<float>(bits(random));
    // NaN and infinity have no JSON number form. They are skipped before being counted, so the
    // list still reaches 2000 and record i keeps matching written[i].
    if (!std::isfinite(value)) continue;
    written.push_back(value);
    save.LEVEL_RECORDS.emplace_back(0).TIME = value;
  }
  std::optional<GameSaveData> read = GameSaveData::FromJson(save.ToJson());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->LEVEL_RECORDS.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Comparing bits also tells -0.0 from 0.0, which == treats as equal.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(read->LEVEL_RECORDS[i].TIME), std::bit_cast<std::uint32_t>(written[i]))
        << SaveJson::FloatText(written[i]);
  }
}

TEST_F(GameSaveDataTest, AFullSaveSurvivesARoundTrip) {
  GameSaveData save;
  LevelSaveData& record = save.LEVEL_RECORDS.emplace_back(IndexOf(3, 4));
  record.UNLOCKED = true;
  record.TIME = 61.234f;
  record.DEATHS = 2;
  record.GRAPPLES = 17;
  // The ids are deliberately out of numeric order here and in the sets below, so a reader or
  // writer that sorted them would be caught.
  record.ROBOT_IDS = {7, 0, 4};
  record.COMPLETED_COUNT = 3;
  save.LEVEL_RECORDS.emplace_back(IndexOf(5, 6));
  save.UNLOCKED_ACHIEVEMENTS = OrderedIdSet{43, 7, 8};
  save.UNLOCKED_SKINS = OrderedIdSet{8, 0};
  save.TOTAL_DEATHS = 123;
  save.HUB_DATA.LAST_POS = Vector3Serializer(-4.25f, 1e-7f, 2.0f);
  save.HUB_DATA.CURRENT_SKIN = 8;
  save.GAME_COMPLETED = true;
  save.DEVICE_TIMESTAMP = "2024-12-25 19:57:00";
  save.VERSION = "1.0.3";

  LogCapture log;
  const std::string text = save.ToJson();
  std::optional<GameSaveData> read = GameSaveData::FromJson(text);
  ASSERT_TRUE(read);
  // Equal text shows that reading kept what was written, but a field lost while writing would be
  // absent from both texts. The direct comparisons below cover that for the values they name.
  EXPECT_EQ(read->ToJson(), text);
  EXPECT_EQ(read->LEVEL_RECORDS[0].ROBOT_IDS, (std::vector<int>{7, 0, 4}));
  EXPECT_EQ(read->UNLOCKED_SKINS, (OrderedIdSet{8, 0}));
  EXPECT_EQ(read->HUB_DATA.LAST_POS, Vector3Serializer(-4.25f, 1e-7f, 2.0f));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameSaveDataTest, ANumberWithNoJsonFormIsWrittenAsNullAndTheRestStaysReadable) {
  GameSaveData save;
  save.LEVEL_RECORDS.emplace_back(IndexOf(1, 1)).TIME = std::nanf("");
  save.LEVEL_RECORDS.back().DEATHS = 2;
  save.TOTAL_DEATHS = 9;
  LogCapture log;
  const std::string text = save.ToJson();
  EXPECT_NE(text.find(R"("TIME":null,"DEATHS":2)"), std::string::npos) << text;
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "TIME"));
  std::optional<GameSaveData> read = GameSaveData::FromJson(text);
  ASSERT_TRUE(read);
  // The null falls back to the -1 a new record starts with, so the level reads as having no time
  // instead of a time of zero. The fields after it are unaffected.
  EXPECT_EQ(read->LEVEL_RECORDS[0].TIME, -1.0f);
  EXPECT_EQ(read->LEVEL_RECORDS[0].DEATHS, 2);
  EXPECT_EQ(read->TOTAL_DEATHS, 9);
}

// Each case: a document, what must hold after reading it, and the warning it must log (empty:
// none at all).
TEST_F(GameSaveDataTest, ReadsTolerantlyAndRepairsBadValues) {
  struct Case {
    const char* name;
    const char* json;
    std::function<void(const GameSaveData&)> check;
    const char* warning;
  };
  // Where several entries are bad, the case names one of the warnings and the check covers the
  // full result. For the bot list [0,9,-1,3,3,"4",7], 9 and -1 are out of range, the second 3 is a
  // repeat and "4" is text, which leaves 0, 3, 7. In the repeated skin case Pixel and 3 are the
  // same skin, so three entries become one.
  const Case cases[] = {
      {"skin as number", R"({"UNLOCKED_SKINS":[0,6]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.UNLOCKED_SKINS, (OrderedIdSet{0, 6})); }, ""},
      {"skin as name", R"({"UNLOCKED_SKINS":["Protovesk","Normal"]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.UNLOCKED_SKINS, (OrderedIdSet{6, 0})); }, ""},
      {"repeated set member", R"({"UNLOCKED_SKINS":["Pixel",3,"Pixel"]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.UNLOCKED_SKINS, (OrderedIdSet{3})); }, "UNLOCKED_SKINS[2] repeats Pixel; dropped"},
      {"unknown achievement name", R"({"UNLOCKED_ACHIEVEMENTS":["DEATHS_100","NOT_A_THING"]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.UNLOCKED_ACHIEVEMENTS, (OrderedIdSet{26})); },
       "UNLOCKED_ACHIEVEMENTS[1] expects a known name or its number, found \"NOT_A_THING\"; dropped"},
      {"achievement number outside the table", R"({"UNLOCKED_ACHIEVEMENTS":[44,43,-1]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.UNLOCKED_ACHIEVEMENTS, (OrderedIdSet{43})); }, "UNLOCKED_ACHIEVEMENTS[0]"},
      {"any key order, unknown keys ignored", R"({"VERSION":"2","EXTRA":{"a":[1]},"TOTAL_DEATHS":5})",
       [](const GameSaveData& s) {
         EXPECT_EQ(s.VERSION, "2");
         EXPECT_EQ(s.TOTAL_DEATHS, 5);
         // A key that is absent leaves its field as constructed, and for skins that is no set at
         // all.
         EXPECT_FALSE(s.UNLOCKED_SKINS);
       },
       ""},
      {"absent record keys keep the constructed values", R"({"LEVEL_RECORDS":[{"SCENE_ID":9,"TIME":75}]})",
       [](const GameSaveData& s) {
         // A failed ASSERT leaves just this lambda, which is why it must return void; it still
         // guards the index on the next line.
         ASSERT_EQ(s.LEVEL_RECORDS.size(), 1u);
         const LevelSaveData& r = s.LEVEL_RECORDS[0];
         // Reading SCENE_ID does not work out WORLD and LEVEL again, so they keep the values from
         // construction although the id is now 9.
         EXPECT_EQ(r.SCENE_ID, 9);
         EXPECT_EQ(r.TIME, 75.0f);
         // Built as for build index 0 ("Start"), whose name has no world and level.
         EXPECT_EQ(r.WORLD, 0);
         EXPECT_EQ(r.LEVEL, 0);
         EXPECT_EQ(r.DEATHS, -1);
       },
       ""},
      {"bot indices outside 0..7 and repeats", R"({"LEVEL_RECORDS":[{"ROBOT_IDS":[0,9,-1,3,3,"4",7]}]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.LEVEL_RECORDS[0].ROBOT_IDS, (std::vector<int>{0, 3, 7})); },
       "LEVEL_RECORDS[0].ROBOT_IDS[1] expects a bot index 0..7, found 9; dropped"},
      {"skin outside the table", R"({"HUB_DATA":{"CURRENT_SKIN":42}})",
       [](const GameSaveData& s) { EXPECT_EQ(s.HUB_DATA.CURRENT_SKIN, 0); }, "HUB_DATA.CURRENT_SKIN is 42, not a skin; Normal used"},
      {"null record list", R"({"LEVEL_RECORDS":null})",
       [](const GameSaveData& s) { EXPECT_TRUE(s.LEVEL_RECORDS.empty()); }, "LEVEL_RECORDS is null; read as no records"},
      {"null and non-object records", R"({"LEVEL_RECORDS":[null,{"SCENE_ID":8},5]})",
       [](const GameSaveData& s) {
         // Dropped entries leave no gap, so the record from position 1 in the text ends up at 0.
         // Warnings use the position in the text.
         ASSERT_EQ(s.LEVEL_RECORDS.size(), 1u);
         EXPECT_EQ(s.LEVEL_RECORDS[0].SCENE_ID, 8);
       },
       "LEVEL_RECORDS[0] expects a level record, found null; dropped"},
      {"null achievement set", R"({"UNLOCKED_ACHIEVEMENTS":null})",
       [](const GameSaveData& s) { EXPECT_TRUE(s.UNLOCKED_ACHIEVEMENTS.Empty()); }, "UNLOCKED_ACHIEVEMENTS is null; read as none unlocked"},
      {"null skin set is legal", R"({"UNLOCKED_SKINS":null,"HUB_DATA":{"LAST_POS":null}})",
       [](const GameSaveData& s) {
         // For these two fields null is an ordinary value meaning not set, so unlike the null
         // cases around it this one must log nothing.
         EXPECT_FALSE(s.UNLOCKED_SKINS);
         EXPECT_FALSE(s.HUB_DATA.LAST_POS);
       },
       ""},
      {"null hub", R"({"HUB_DATA":null})",
       [](const GameSaveData& s) {
         EXPECT_FALSE(s.HUB_DATA.LAST_POS);
         EXPECT_EQ(s.HUB_DATA.CURRENT_SKIN, 0);
       },
       "HUB_DATA is null; read as a new hub"},
      {"null bot list", R"({"LEVEL_RECORDS":[{"ROBOT_IDS":null}]})",
       [](const GameSaveData& s) { EXPECT_TRUE(s.LEVEL_RECORDS[0].ROBOT_IDS.empty()); }, "LEVEL_RECORDS[0].ROBOT_IDS is null; read as no bots"},
      {"text where a number belongs", R"({"TOTAL_DEATHS":"5"})",
       [](const GameSaveData& s) { EXPECT_EQ(s.TOTAL_DEATHS, 0); }, "TOTAL_DEATHS expects a 32-bit integer, found \"5\"; value kept"},
      {"fraction where an integer belongs", R"({"LEVEL_RECORDS":[{"DEATHS":2.5}]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.LEVEL_RECORDS[0].DEATHS, -1); }, "LEVEL_RECORDS[0].DEATHS"},
      {"integer beyond 32 bits", R"({"TOTAL_DEATHS":10000000000})",
       [](const GameSaveData& s) { EXPECT_EQ(s.TOTAL_DEATHS, 0); }, "TOTAL_DEATHS"},
      {"float beyond float32", R"({"LEVEL_RECORDS":[{"TIME":1e300}]})",
       [](const GameSaveData& s) { EXPECT_EQ(s.LEVEL_RECORDS[0].TIME, -1.0f); }, "LEVEL_RECORDS[0].TIME"},
      {"null integer", R"({"TOTAL_DEATHS":null,"GAME_COMPLETED":true})",
       [](const GameSaveData& s) {
         // A null does not clear an integer, it leaves the default in place, and the key after it
         // is still read.
         EXPECT_EQ(s.TOTAL_DEATHS, 0);
         EXPECT_TRUE(s.GAME_COMPLETED);
       },
       "TOTAL_DEATHS"},
      {"wrong collection type", R"({"UNLOCKED_SKINS":"Normal","LEVEL_RECORDS":{}})",
       [](const GameSaveData& s) {
         // A value of the wrong kind is not converted: a single name does not become a set of one,
         // and an object does not become a list.
         EXPECT_FALSE(s.UNLOCKED_SKINS);
         EXPECT_TRUE(s.LEVEL_RECORDS.empty());
       },
       "UNLOCKED_SKINS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps one document's warnings from satisfying the next.
    LogCapture log;
    std::optional<GameSaveData> save = GameSaveData::FromJson(c.json);
    ASSERT_TRUE(save);
    c.check(*save);
    // An empty warning is the strict case and allows no log entry of any level. Otherwise one
    // matching warning is enough, and more may be logged.
    if (std::string(c.warning).empty()) {
      EXPECT_TRUE(log.Entries().empty());
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("Save data: ") + c.warning))
          << (log.Entries().empty() ? "(no log)" : log.Entries().front().message);
    }
    // Repairs are warnings; an error is kept for text that cannot be read as a save.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST_F(GameSaveDataTest, TextThatHoldsNoSaveGivesNone) {
  // Empty text and a bare null are no document; broken text is a failure with a reason.
  struct Case {
    const char* text;
    bool failure;
  };
  // "[]" and "42" are valid JSON but not an object, and "{} {}" has text after the end of the
  // document, so all three fail like broken text does.
  for (const Case& c : {Case{"", false}, Case{" \r\n", false}, Case{"null", false}, Case{"{", true},
                        Case{"[]", true}, Case{"42", true}, Case{R"({"TOTAL_DEATHS":})", true}, Case{"{} {}", true}}) {
    SCOPED_TRACE(c.text);
    {
      // The inner block ends this capture before the next one starts, so the two ways of calling
      // are judged separately.
      LogCapture log;
      EXPECT_FALSE(GameSaveData::FromJson(c.text));
      EXPECT_EQ(log.Count(LogLevel::Error, "Save data could not be read"), c.failure ? 1 : 0);
      EXPECT_EQ(log.Entries().size(), c.failure ? 1u : 0u);
    }
    LogCapture log;
    // The old text shows that the call also clears the string when there is simply no document;
    // otherwise a caller would take leftover text for a failure.
    std::string error = "stale";
    EXPECT_FALSE(GameSaveData::FromJson(c.text, &error));
    EXPECT_EQ(error.empty(), !c.failure);
    // When the caller passes a string the reason goes there, and nothing is logged.
    EXPECT_TRUE(log.Entries().empty());
  }

  // The three leading bytes are the UTF-8 byte order mark, which some editors put at the start of
  // a file; it must be skipped before parsing.
  std::optional<GameSaveData> withMark = GameSaveData::FromJson("\xEF\xBB\xBF{\"TOTAL_DEATHS\":4}");
  ASSERT_TRUE(withMark);
  EXPECT_EQ(withMark->TOTAL_DEATHS, 4);
}

TEST_F(GameSaveDataTest, AWrongTypeWarningShowsOnlyABoundedPrefixOfTheValue) {
  // Nested as deep as a reader allows, and long: the warning walks no more of it than it shows.
  std::string deep;
  // One level is left for the enclosing object, so the document as a whole is exactly k_MaxDepth
  // deep and still accepted.
  for (int i = 0; i < SaveJson::k_MaxDepth - 1; ++i) deep += "[";
  deep += "\"" + std::string(100000, 'x') + "\"";
  for (int i = 0; i < SaveJson::k_MaxDepth - 1; ++i) deep += "]";
  LogCapture log;
  std::optional<GameSaveData> read = GameSaveData::FromJson("{\"TOTAL_DEATHS\":" + deep + "}");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->TOTAL_DEATHS, 0);
  ASSERT_EQ(log.Entries().size(), 1u);
  // The preview stops after 40 characters, which here are all opening brackets. This needs
  // k_MaxDepth to be at least 41, or the long string would begin inside the preview.
  const std::string shown = "found " + std::string(40, '[') + "...; value kept";
  EXPECT_NE(log.Entries()[0].message.find(shown), std::string::npos) << log.Entries()[0].message;

  EXPECT_EQ(SaveJson::Preview(SaveJson::Value::parse(R"({"a":[1,2],"b":"c"})")), R"({"a":[1,2],"b":"c"})");
  // With a limit of 5 the first five characters "[1,2," are kept and the dots are added on top of
  // them.
  EXPECT_EQ(SaveJson::Preview(SaveJson::Value::parse(R"([1,2,3,4])"), 5), "[1,2,...");
}

TEST_F(GameSaveDataTest, AnAcceptedSaveAlwaysWritesBackAsOneThatReadsAgain) {
  // Many tiny records, each written back in full: past the cap the rest are dropped, so the
  // save the game writes stays under the size a reader accepts.
  std::string text = "{\"LEVEL_RECORDS\":[";
  // An empty record takes 2 characters here but more than 100 when written with all its fields, so
  // without a cap the saved file would grow to many times the size of the text it came from.
  for (int i = 0; i < 200000; ++i) text += i ? ",{}" : "{}";
  text += "]}";
  // The input itself must be under the size limit, otherwise it would be refused as a whole and
  // the record cap would not be reached.
  ASSERT_LT(text.size(), SaveJson::k_MaxDocumentBytes);
  LogCapture log;
  std::optional<GameSaveData> read = GameSaveData::FromJson(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->LEVEL_RECORDS.size(), GameSaveData::k_MaxLevelRecords);
  // One warning covers all 196000 dropped records, so the log does not grow with the input.
  EXPECT_EQ(log.Count(LogLevel::Warning, "LEVEL_RECORDS holds more than the 4000 records a save may hold"), 1);
  const std::string written = read->ToJson();
  EXPECT_LT(written.size(), SaveJson::k_MaxDocumentBytes);
  std::string error;
  EXPECT_TRUE(GameSaveData::FromJson(written, &error)) << error;
}
