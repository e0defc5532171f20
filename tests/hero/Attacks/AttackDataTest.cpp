/*
 * Checks how attack assets are loaded, shared and referred to from authored fields, and which
 * attacks respond to input. Each test writes its asset files into a temporary content folder,
 * which the fixture makes current before the test and deletes afterwards. Loading the same path
 * again must give the same object, and that identity is also what lets a field be written back as
 * a path. Bad assets and bad field values are reported as errors and do not throw.
 */
#include "hero/Attacks/AttackData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <optional>

#include "engine/core/LogCapture.h"
#include "engine/files/Paths.h"
#include "hero/Attacks/SpecialAttack.h"
#include "hero/InputData.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// A content folder of its own, put back afterwards.
class AttackDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so the tests of this fixture do not share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("attackdata-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "attacks");
    content_.emplace(dir_.string());
  }
  void TearDown() override {
    // The override ends before its folder is deleted, so the content directory never points at a
    // removed folder.
    content_.reset();
    std::filesystem::remove_all(dir_);
  }
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the next line loads it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(dir_ / relative) << text; }

  // Optional because its path is known only once SetUp has built the folder name.
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::filesystem::path dir_;
};

TEST_F(AttackDataTest, AssetLoadsOnceAndEveryFieldSharesIt) {
  Write("attacks/spin.asset", R"({"type": "SpecialAttack", "fields": {
      "damage": 3, "knockback": [5, 3], "stunTime": 0.4, "manaUse": 2, "attackType": 2,
      "animationName": "Spin", "overrideVelocity": true, "movement": [4, 0], "isAirAttack": true}})");
  std::shared_ptr<AttackData> first = AttackData::Load("attacks/spin.asset");
  ASSERT_NE(first, nullptr);
  // Compares pointers, not contents: the second load must hand out the very object of the first.
  EXPECT_EQ(first, AttackData::Load("attacks/spin.asset"));
  EXPECT_EQ(first->getDamage(), 3);
  EXPECT_EQ(first->getKnockback(), (engine::Vector2{5, 3}));
  EXPECT_FLOAT_EQ(first->getStunTime(), 0.4f);
  EXPECT_EQ(first->getManaUse(), 2);
  // The file stores the type as the number 2, which has to match the enum's numbering.
  EXPECT_EQ(first->attackType, AttackData::AttackType::ELECTRIC);
  EXPECT_EQ(first->animationName, "Spin");
  EXPECT_TRUE(first->overrideVelocity);
  EXPECT_TRUE(first->isAirAttack);

  // An authored field names the asset by path, and a copy writes the same path back.
  nlohmann::json node{{"attack", "attacks/spin.asset"}};
  // A minimal owner of one attack field. The same Fields function serves for reading and writing,
  // as the mode of the FieldIO decides the direction.
  struct Holder {
    std::shared_ptr<AttackData> attack;
    void Fields(engine::FieldIO& io) { io.Field("attack", attack); }
  } holder;
  engine::SceneBuildContext context("test");
  engine::FieldIO reader(engine::FieldIO::Mode::Read, node, context, "holder");
  holder.Fields(reader);
  // Reading the field goes through the same sharing as Load, so it yields the first object again.
  EXPECT_EQ(holder.attack, first);
  nlohmann::json written;
  engine::FieldIO writer(engine::FieldIO::Mode::Write, written, context, "holder");
  holder.Fields(writer);
  EXPECT_EQ(written["attack"], "attacks/spin.asset");
}

TEST_F(AttackDataTest, OnlyTheSpecialAttackReasonsAndOnlyOnThePress) {
  InputData press;
  press.NormalAttack = true;
  InputData hold;
  hold.HoldNormalAttack = true;
  SpecialAttack special;
  AttackData plain;
  EXPECT_TRUE(special.Reason(press));
  // Holding the button sets a different flag from pressing it, so a held attack does not start the
  // special again.
  EXPECT_FALSE(special.Reason(hold));
  EXPECT_FALSE(plain.Reason(press));
}

TEST_F(AttackDataTest, MissingOrForeignAssetsGiveNoneWithAnError) {
  // Well-formed JSON whose type is unknown, so this load fails later than the one for the missing
  // file.
  Write("attacks/other.asset", R"({"type": "NoSuchAssetType", "fields": {}})");
  engine::LogCapture log;
  EXPECT_EQ(AttackData::Load("attacks/missing.asset"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "attacks/missing.asset"));
  EXPECT_EQ(AttackData::Load("attacks/other.asset"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "attacks/other.asset"));

  nlohmann::json node{{"attack", 12}};
  // Filled beforehand, so a field that was cleared can be told from one left as it was. The node
  // holds the number 12 where a path belongs.
  std::shared_ptr<AttackData> attack = std::make_shared<AttackData>();
  engine::SceneBuildContext context("scene.json");
  engine::FieldIO reader(engine::FieldIO::Mode::Read, node, context, "holder");
  reader.Field("attack", attack);
  EXPECT_NE(attack, nullptr) << "a wrong value keeps the default";
  // The error is counted in the context, not thrown, so reading can go on to other fields.
  EXPECT_EQ(context.errorCount(), 1);
}

}  // namespace
