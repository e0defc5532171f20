#include "engine/gameservices/GameServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gameservices/DesktopGameServices.h"
#include "engine/gameservices/FakeGameServices.h"

using engine::FakeGameServices;
using engine::SavedGameMetadata;
using engine::SavedGames;
using Status = SavedGames::Status;

namespace {

// Makes every kind of request once; each answer lands in `answers`.
void requestEverything(SavedGames& games, std::vector<Status>& answers) {
  const SavedGameMetadata game{"slot.json", "", {}};
  auto keep = [&answers](Status status, auto&&...) { answers.push_back(status); };
  games.OpenWithAutomaticConflictResolution("slot.json", SavedGames::DataSource::ReadCacheOrNetwork,
                                            SavedGames::ConflictResolution::UseMostRecentlySaved, keep);
  games.ReadBinaryData(game, keep);
  games.CommitUpdate(game, {}, {'{', '}'}, keep);
  games.FetchAllSavedGames(SavedGames::DataSource::ReadCacheOrNetwork, keep);
  games.Delete(game, keep);
}

}  // namespace

TEST(GameServicesTest, TheDesktopStandInIsSignedOutAndRefusesLater) {
  engine::Engine engine;
  EXPECT_FALSE(engine::GameServices::Current().IsSignedIn());
  engine::DesktopGameServices services;
  std::vector<Status> answers;
  requestEverything(services.savedGames(), answers);
  EXPECT_TRUE(answers.empty()) << "answered inside the call";
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(answers, std::vector<Status>(5, Status::AuthenticationError));
}

TEST(GameServicesTest, CurrentServicesCanBeReplacedAndRestored) {
  FakeGameServices fake;
  fake.SetSignedIn(true);
  engine::GameServices::SetCurrent(&fake);
  EXPECT_TRUE(engine::GameServices::Current().IsSignedIn());
  engine::GameServices::SetCurrent(nullptr);
  EXPECT_FALSE(engine::GameServices::Current().IsSignedIn());
}

TEST(GameServicesTest, TheFakeKeepsSavedGamesAndAnswersInjectedStatuses) {
  engine::Engine engine;
  FakeGameServices fake;
  std::vector<Status> answers;
  requestEverything(fake, answers);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(answers, std::vector<Status>(5, Status::AuthenticationError)) << "signed out";
  EXPECT_FALSE(fake.Text("slot.json"));

  fake.SetSignedIn(true);
  std::optional<SavedGameMetadata> opened;
  fake.OpenWithAutomaticConflictResolution("slot.json", SavedGames::DataSource::ReadCacheOrNetwork,
                                           SavedGames::ConflictResolution::UseMostRecentlySaved,
                                           [&](Status, SavedGameMetadata game) { opened = game; });
  engine.Frame(1.0 / 60.0);
  ASSERT_TRUE(opened);
  EXPECT_EQ(fake.Text("slot.json"), "") << "the open creates";

  fake.CommitUpdate(*opened, {std::chrono::seconds(42), "Saved at noon"}, {'{', '}'}, [](Status, SavedGameMetadata) {});
  std::vector<SavedGameMetadata> listed;
  fake.FetchAllSavedGames(SavedGames::DataSource::ReadCacheOrNetwork,
                          [&](Status, std::vector<SavedGameMetadata> games) { listed = games; });
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(fake.Text("slot.json"), "{}");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].totalTimePlayed.count(), 42);
  EXPECT_EQ(listed[0].description, "Saved at noon");
  ASSERT_EQ(fake.commits().size(), 1u);

  fake.SetStatus(FakeGameServices::Request::Delete, Status::InternalError);
  std::optional<Status> deleted;
  fake.Delete(*opened, [&](Status status) { deleted = status; });
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(deleted, Status::InternalError);
  EXPECT_TRUE(fake.Text("slot.json")) << "a failed request changes nothing";
  EXPECT_EQ(fake.RequestCount(FakeGameServices::Request::Delete), 2);
  EXPECT_EQ(SavedGames::StatusName(Status::InternalError), "InternalError");
}
