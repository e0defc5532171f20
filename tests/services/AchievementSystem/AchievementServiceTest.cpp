/*
 * Runs the achievement services against fake game services and a test save, and checks what
 * reaches the save, the account and the player's notifications. A service keeps a status map of
 * the ids it takes as unlocked, next to the set stored in the save slot, and most cases make the
 * two disagree and then evaluate, load, sync or reset. Answers and toasts come only after some
 * frames, so the tests call Settle before they look at them. The fixture catches each toast
 * through the hooks and notes whether it was queued or shown at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/gameservices/FakeGameServices.h"
#include "services/AchievementSystem/AchievementSystem.h"
#include "services/AchievementSystem/AndroidAchievementSystem.h"
#include "services/AchievementSystem/LocalAchievementSystem.h"
#include "services/AchievementSystem/StubbedAchievementSystem.h"
#include "tests/flow/AchievementFixture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedGlobals.h"

namespace achievement_test {
namespace {

using Velmora::AchievementSystem;
using Velmora::AndroidAchievementSystem;
using Velmora::LocalAchievementSystem;
using Service = GameManager::AchievementSystem;

// Picks which service Make builds.
enum class Variant { GameServices, DeviceOnly, DoNothing };

struct Toast {
  std::string title;
  std::string description;
  std::string icon;  // the sprite's name in the atlas
  bool queued;       // false: shown at once
};

// The services of a signed-in or signed-out player, and every toast the achievement service
// hands to the notifications.
class AchievementService : public AchievementWorld {
 public:
  // The member hooks_ is constructed before this body runs, so it has taken hold of the installed
  // hooks by the time they are replaced here. Both hooks write to the same list and differ only in
  // the queued flag.
  AchievementService() {
    engine::GameServices::SetCurrent(&services);
    auto& hooks = AchievementSystem::Hooks::Installed();
    hooks.enqueueNotification = [this](const engine::Sprite& icon, const std::string& t, const std::string& d) {
      toasts.push_back({t, d, icon.name, true});
    };
    hooks.showNotificationNow = [this](const engine::Sprite& icon, const std::string& t, const std::string& d) {
      toasts.push_back({t, d, icon.name, false});
    };
  }
  // The global pointer is cleared before the member services is destroyed, so nothing is left
  // pointing at it.
  ~AchievementService() override { engine::GameServices::SetCurrent(nullptr); }

  // DoNothing breaks out to the last return, which also gives a value outside the enum a service
  // instead of no return at all.
  static std::unique_ptr<Service> Make(Variant variant) {
    switch (variant) {
      case Variant::GameServices:
        return std::make_unique<AndroidAchievementSystem>();
      case Variant::DeviceOnly:
        return std::make_unique<LocalAchievementSystem>();
      case Variant::DoNothing:
        break;
    }
    return std::make_unique<Velmora::StubbedAchievementSystem<ID, Type>>();
  }
  // The lookup uses at(), which throws for an id without a service id.
  static const std::string& ServiceId(ID id) { return AndroidAchievementSystem::k_AndroidAchievementMap.at(id); }
  // Long enough for the texts, the icon and the services' answers.
  void Settle(int frames = 10) {
    // The default of 10 frames at 1/60 s advances the game by about 0.17 s.
    for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60.0);
  }

  testsupport::ScopedOverride<AchievementSystem::Hooks> hooks_{AchievementSystem::Hooks::Installed()};
  // The string tables and the icon are read at the next frame rather than whenever a worker
  // gets to them.
  testsupport::ScopedInlineBackgroundWork inlineWork_{e.tasks(), true};
  engine::FakeGameServices services;
  std::vector<Toast> toasts;
};

// A row of the save that the service does not know as unlocked yet: what each variant does
// with it when its type is looked at.
struct ServiceCase {
  const char* name;
  Variant variant;
  bool signedIn;
  ID id;
  const char* title;  // empty: no toast
  bool queued;
  // True when the unlock must reach the account; in the table such rows never expect a toast.
  bool reported;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.name; }

class AchievementServiceTable : public AchievementService, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(AchievementServiceTable, ASavedIdNotYetKnownIsUnlockedAgainAsTheVariantSays) {
  const ServiceCase& c = GetParam();
  services.SetSignedIn(c.signedIn);
  std::unique_ptr<Service> service = Make(c.variant);
  service->OnSaveFileLoaded();
  Settle();
  // Comes after OnSaveFileLoaded on purpose: the slot now holds an id that the service's map has
  // not picked up, which is the mismatch the evaluation has to settle.
  Unlock({c.id});  // earned while the service did not hear of it
  const Type type = DefinedAchievements::Find(c.id)->unlockType;
  service->EvaluateAchievements(type);
  Settle();

  // The account's list and the toasts are checked separately, so a variant that both reported and
  // toasted would fail one of the two branches.
  if (c.reported) {
    EXPECT_EQ(services.unlocks(), std::vector<std::string>{ServiceId(c.id)});
  } else {
    EXPECT_TRUE(services.unlocks().empty());
  }
  if (*c.title) {
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].title, c.title);
    EXPECT_EQ(toasts[0].queued, c.queued);
    EXPECT_EQ(toasts[0].icon, std::string(DefinedAchievements::NameOf(DefinedAchievements::Find(c.id)->iconAddress)))
        << "the earned icon";
    EXPECT_FALSE(toasts[0].description.empty());
  } else {
    EXPECT_TRUE(toasts.empty());
  }
  EXPECT_TRUE(Holds(c.id));
}

// Crosses the variants with the sign-in state. DEATHS_FAN under the game services, for example, is
// reported without a toast when signed in, but shows "Blown Away" at once when signed out. Only
// the on save id, SAVED_FIRST_BOT, is ever queued. The device-only variant toasts in both states
// and never reports.
const ServiceCase k_ServiceCases[] = {
    {"game services signed in report an on save unlock", Variant::GameServices, true, ID::SAVED_FIRST_BOT, "", false,
     true},
    {"game services signed in report an on death unlock", Variant::GameServices, true, ID::DEATHS_FAN, "", false, true},
    {"game services signed in report an instant unlock", Variant::GameServices, true, ID::GRAPPLE_FIRST_BOLT, "",
     false, true},
    {"game services signed out queue an on save toast", Variant::GameServices, false, ID::SAVED_FIRST_BOT,
     "First Rescue", true, false},
    {"game services signed out show an on death toast at once", Variant::GameServices, false, ID::DEATHS_FAN,
     "Blown Away", false, false},
    {"game services signed out show an instant toast at once", Variant::GameServices, false, ID::GRAPPLE_FIRST_BOLT,
     "Hooked", false, false},
    {"device only signed in still toasts on save", Variant::DeviceOnly, true, ID::SAVED_FIRST_BOT, "First Rescue", true,
     false},
    {"device only signed in still toasts on death", Variant::DeviceOnly, true, ID::DEATHS_FAN, "Blown Away", false,
     false},
    {"device only signed out toasts an instant unlock", Variant::DeviceOnly, false, ID::GRAPPLE_FIRST_BOLT, "Hooked",
     false, false},
    {"device only signed out queues on save", Variant::DeviceOnly, false, ID::SAVED_FIRST_BOT, "First Rescue", true,
     false},
    {"do nothing signed in does nothing", Variant::DoNothing, true, ID::SAVED_FIRST_BOT, "", false, false},
    {"do nothing signed out does nothing", Variant::DoNothing, false, ID::DEATHS_FAN, "", false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, AchievementServiceTable, ::testing::ValuesIn(k_ServiceCases),
                         testsupport::NameOfCase{});

// A row whose rule is watched.
struct SpyRow {
  int runs = 0;
  bool result = true;
  // The rule captures this, so the spy must outlive the rows it returns. It holds by default, so a
  // skipped unlock can't be put down to an unmet rule.
  std::vector<Achievement> Rows(ID id) {
    return {Achievement(Type::OnSave, id, Icon::bots_get_1, [this] {
      ++runs;
      return result;
    })};
  }
};

// The save's own entry is enough: the map ends up true for the id while the rule's run count stays
// 0.
TEST_F(AchievementService, ARuleNeverRunsForAnIdTheSaveAlreadyHolds) {
  LocalAchievementSystem service;
  SpyRow spy;
  Unlock({ID::SAVED_FIRST_BOT});
  service.EvaluateAchievements(spy.Rows(ID::SAVED_FIRST_BOT));
  EXPECT_EQ(spy.runs, 0);
  EXPECT_TRUE(service.achievementStatusMap.at(ID::SAVED_FIRST_BOT));
}

// The map is asked before the save and the rule. An entry set to true stops the evaluation even
// though the slot has no such id, so nothing is written to the slot and no toast appears.
TEST_F(AchievementService, AnIdKnownAsUnlockedIsSkippedEvenWhenItsRuleHoldsAndTheSaveLacksIt) {
  AndroidAchievementSystem service;
  service.achievementStatusMap[ID::SAVED_FIRST_BOT] = true;
  SpyRow spy;
  service.EvaluateAchievements(spy.Rows(ID::SAVED_FIRST_BOT));
  Settle();
  EXPECT_EQ(spy.runs, 0);
  EXPECT_FALSE(Holds(ID::SAVED_FIRST_BOT));
  EXPECT_TRUE(toasts.empty());
}

TEST_F(AchievementService, WithoutASaveNothingRunsAndNothingChangesButResetEmptiesTheMap) {
  LocalAchievementSystem service;
  // A marker entry: a load that cleared the map would leave 0 entries and an unlock that got
  // through would leave 2, so a size of 1 rules out both.
  service.achievementStatusMap[ID::DEATHS_FAN] = true;
  manager->SaveManager.Reset();
  // Zeroed after the setup, so only writes by the calls under test are counted.
  writes = 0;
  SpyRow spy;
  service.EvaluateAchievements(spy.Rows(ID::SAVED_HALF_BOTS));
  service.EvaluateAchievements(Type::OnSave);
  service.EvaluateAllAchievements();
  service.UnlockAchievement(ID::SAVED_ALL_BOTS);
  service.OnSaveFileLoaded();
  Settle();
  EXPECT_EQ(spy.runs, 0);
  EXPECT_FALSE(service.achievementsEnabled());
  EXPECT_EQ(service.achievementStatusMap.size(), 1u) << "neither the unlock nor the load touched the map";
  EXPECT_TRUE(toasts.empty());

  service.ResetAllAchievements();
  EXPECT_TRUE(service.achievementStatusMap.empty());
  EXPECT_EQ(writes, 0) << "no slot to write";
}

// The reset clears the slot's set and the status map and writes once, but leaves
// remoteAchievementsLoaded as it was, since that flag describes the account and not the slot.
TEST_F(AchievementService, ResetWithASaveWritesAnEmptySetAndKeepsTheAccountState) {
  AndroidAchievementSystem service;
  Unlock({ID::DEATHS_FAN, ID::SAVED_FIRST_BOT});
  service.OnSaveFileLoaded();
  service.remoteAchievementsLoaded = true;
  service.achievementStatusMap[ID::DEATHS_FAN] = true;
  writes = 0;
  service.ResetAllAchievements();
  EXPECT_TRUE(save().UNLOCKED_ACHIEVEMENTS.Empty());
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(service.achievementStatusMap.empty());
  EXPECT_TRUE(service.remoteAchievementsLoaded);
  Settle();
  EXPECT_TRUE(services.unlocks().empty()) << "nothing is sent to the account";
}

TEST_F(AchievementService, AnUnlockTypeWithoutRowsOnlyWarns) {
  LocalAchievementSystem service;
  engine::LogCapture log;
  // Type 7 has no rows in the table. The number follows the warning's text without a space, and
  // the log check depends on that exact wording.
  service.EvaluateAchievements(static_cast<Type>(7));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No acheivements found for unlockType7"), 1);
}

TEST_F(AchievementService, AnIdOutsideTheTableIsRefusedWithALogLineByEveryVariant) {
  services.SetSignedIn(true);
  // Each pass has its own LogCapture, so the count of 1 holds per variant and not for both
  // together. Id 44 has no row in the table, and the refusal must leave save, account and toasts
  // untouched.
  for (Variant variant : {Variant::GameServices, Variant::DeviceOnly}) {
    std::unique_ptr<Service> service = Make(variant);
    engine::LogCapture log;
    service->UnlockAchievement(static_cast<ID>(44));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the achievement table has no such id"), 1);
  }
  Settle();
  EXPECT_TRUE(save().UNLOCKED_ACHIEVEMENTS.Empty());
  EXPECT_TRUE(services.unlocks().empty());
  EXPECT_TRUE(toasts.empty());
}

TEST_F(AchievementService, TheDeviceOnlyVariantRebuildsItsMapFromEachLoadedSlot) {
  LocalAchievementSystem service;
  Unlock({ID::DEATHS_FAN});
  service.OnSaveFileLoaded();
  EXPECT_TRUE(service.achievementStatusMap.at(ID::DEATHS_FAN));
  // The new game in slot 1 starts without unlocks. An empty map after the next load shows that the
  // map is rebuilt from the slot rather than added to.
  manager->SaveManager.NewGame(1);
  service.OnSaveFileLoaded();
  EXPECT_TRUE(service.achievementStatusMap.empty());
}

// The opposite of the device-only variant: loading another slot keeps the entries from slot 0. An
// id unlocked there is therefore skipped in slot 1, and that slot's save stays without it.
TEST_F(AchievementService, SignedOutTheGameServicesVariantKeepsEveryUnlockOfTheRunAcrossSlots) {
  services.SetSignedIn(false);
  AndroidAchievementSystem service;
  service.InitSystem();
  Settle();
  service.UnlockAchievement(ID::DEATHS_FAN);
  manager->SaveManager.NewGame(1);
  service.OnSaveFileLoaded();
  EXPECT_TRUE(service.achievementStatusMap.at(ID::DEATHS_FAN)) << "unlocked in slot 0";
  // The death to the fan gives the on death rule its cause, so the id can only be missing because
  // the map already has it.
  DieTo("Fan");
  service.EvaluateAchievements(Type::OnDeath);
  EXPECT_FALSE(Holds(ID::DEATHS_FAN)) << "not looked at again for the new slot";
}

// The sync goes both ways. The account's true for DEATHS_FAN is copied into the slot, its false
// for DEATHS_FIRE is not, and SAVED_FIRST_BOT, which only the slot holds, is sent up. DEATHS_FAN
// is not sent back, so the account receives exactly one unlock.
TEST_F(AchievementService, ASignedInStartLoadsTheAccountAndCopiesItIntoTheSlot) {
  services.SetSignedIn(true);
  services.SetAchievement(ServiceId(ID::DEATHS_FAN), true);
  services.SetAchievement(ServiceId(ID::DEATHS_FIRE), false);
  Unlock({ID::SAVED_FIRST_BOT});  // earned on the device only
  AndroidAchievementSystem service;
  writes = 0;
  service.InitSystem();
  // Checked before any frame has run, while the request is still open.
  EXPECT_FALSE(service.remoteAchievementsLoaded) << "the list answers later";
  Settle();
  EXPECT_TRUE(service.remoteAchievementsLoaded);
  EXPECT_TRUE(Holds(ID::DEATHS_FAN));
  EXPECT_FALSE(Holds(ID::DEATHS_FIRE));
  EXPECT_GE(writes, 1);
  EXPECT_EQ(services.unlocks(), std::vector<std::string>{ServiceId(ID::SAVED_FIRST_BOT)}) << "the slot's own goes up";
  EXPECT_TRUE(toasts.empty());
}

// Both services share one fake, whose request counts add up: the list is asked for 0 times after
// the refused sign-in and once in total after the accepted one.
TEST_F(AchievementService, ASignedOutStartSignsInSilentlyAndOnlyLoadsTheListOnSuccess) {
  services.SetSignedIn(false);
  services.SetSilentSignInStatus(engine::GameServices::SignInStatus::InternalError);
  AndroidAchievementSystem refused;
  refused.InitSystem();
  Settle();
  EXPECT_EQ(services.RequestCount(engine::InMemoryGameServices::Request::SignInSilent), 1);
  EXPECT_EQ(services.RequestCount(engine::InMemoryGameServices::Request::LoadAchievements), 0);
  EXPECT_FALSE(refused.remoteAchievementsLoaded);

  services.SetSilentSignInStatus(engine::GameServices::SignInStatus::Success);
  AndroidAchievementSystem accepted;
  accepted.InitSystem();
  Settle();
  EXPECT_EQ(services.RequestCount(engine::InMemoryGameServices::Request::LoadAchievements), 1);
  EXPECT_TRUE(accepted.remoteAchievementsLoaded);
}

TEST_F(AchievementService, AnAnswerAfterTheServiceHasGoneIsDropped) {
  services.SetSignedIn(true);
  {
    // The inner block destroys the service while its request is still open, and the frames in
    // Settle come only afterwards. The count of 1 proves that the request had really been made.
    AndroidAchievementSystem gone;
    gone.InitSystem();
  }
  Settle();
  EXPECT_EQ(services.RequestCount(engine::InMemoryGameServices::Request::LoadAchievements), 1);
}

// The account's list as it arrives.
class AccountList : public AchievementService {
 public:
  // The slot holds two ids before the service is told anything, so whatever the map contains later
  // came from the calls in the test.
  AccountList() { Unlock({ID::SAVED_FIRST_BOT, ID::DEATHS_FAN}); }
  AndroidAchievementSystem service;
};

// No list at all is not the same as an empty one: only the flag is set and no sync runs. The empty
// map also shows that loading the slot did not copy its two ids before the account had arrived.
TEST_F(AccountList, NoListOnlyMarksTheAccountAsArrived) {
  service.OnSaveFileLoaded();
  writes = 0;
  service.OnAchievementsLoaded(std::nullopt);
  Settle();
  EXPECT_TRUE(service.remoteAchievementsLoaded);
  EXPECT_TRUE(service.achievementStatusMap.empty());
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(toasts.empty());
}

// An empty list is a valid answer, so the sync runs: the slot is written once, and its two ids,
// unknown to the account, are unlocked again and toasted by their types, the on save one queued
// and the on death one at once.
TEST_F(AccountList, AnEmptyListWritesTheSlotOnceAndUnlocksItsIdsAgain) {
  writes = 0;
  service.OnAchievementsLoaded(std::vector<engine::ServiceAchievement>{});
  Settle();
  EXPECT_TRUE(service.remoteAchievementsLoaded);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(service.achievementStatusMap.at(ID::SAVED_FIRST_BOT));
  EXPECT_TRUE(service.achievementStatusMap.at(ID::DEATHS_FAN));
  ASSERT_EQ(toasts.size(), 2u) << "signed out: each saved id is toasted again";
  EXPECT_EQ(toasts[0].title, "First Rescue");
  EXPECT_TRUE(toasts[0].queued);
  EXPECT_EQ(toasts[1].title, "Blown Away");
  EXPECT_FALSE(toasts[1].queued);
}

// The unknown service id would show as a third entry; the size stays at 2.
TEST_F(AccountList, AnIdTheTableDoesNotKnowChangesNoStatus) {
  service.OnAchievementsLoaded(std::vector<engine::ServiceAchievement>{{"achievement_unheard_of", true}});
  EXPECT_EQ(service.achievementStatusMap.size(), 2u) << "the slot's two, re-unlocked by the sync";
  EXPECT_TRUE(service.remoteAchievementsLoaded);
}

// DEATHS_FIRE is not in the slot, so the sync has no reason to unlock it again after the account's
// false has replaced the true.
TEST_F(AccountList, TheAccountsFalseOverridesAnUnlockOfThisRun) {
  service.OnSaveFileLoaded();
  service.achievementStatusMap[ID::DEATHS_FIRE] = true;
  service.OnAchievementsLoaded(std::vector<engine::ServiceAchievement>{{ServiceId(ID::DEATHS_FIRE), false}});
  EXPECT_FALSE(service.achievementStatusMap.at(ID::DEATHS_FIRE));
}

// The status map and the flag need no slot, so both are still updated; only the copy into a save
// and its write fall away.
TEST_F(AccountList, WithoutASaveTheListIsStillRecordedButNothingIsWritten) {
  manager->SaveManager.Reset();
  writes = 0;
  service.OnAchievementsLoaded(std::vector<engine::ServiceAchievement>{{ServiceId(ID::DEATHS_FIRE), true}});
  EXPECT_TRUE(service.achievementStatusMap.at(ID::DEATHS_FIRE));
  EXPECT_TRUE(service.remoteAchievementsLoaded);
  EXPECT_EQ(writes, 0);
}

TEST_F(AchievementService, TheGameManagerHoldsTheGameServicesVariant) {
  EXPECT_NE(dynamic_cast<AndroidAchievementSystem*>(manager->achievementSystem.get()), nullptr);
  EXPECT_EQ(AndroidAchievementSystem::k_AndroidAchievementMap.size(), 44u);
  std::vector<std::string> ids;
  for (const auto& [id, serviceId] : AndroidAchievementSystem::k_AndroidAchievementMap) ids.push_back(serviceId);
  // Sorting puts equal ids next to each other, so adjacent_find reaching the end means that no two
  // achievements share a service id.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "distinct service ids";
}

}  // namespace
}  // namespace achievement_test
