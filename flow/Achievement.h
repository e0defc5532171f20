#pragma once

#include <functional>
#include <utility>

#include "flow/DefinedAchievements.h"

// One row of the achievement table: which achievement, when it is looked at, its icon and the
// rule that says whether it is earned.
class Achievement {
 public:
  using UnlockDel = std::function<bool()>;

  Achievement(DefinedAchievements::UnlockType type, DefinedAchievements::ID id, DefinedAchievements::IconAddress icon,
              UnlockDel check)
      : unlockType(type), achievementID(id), iconAddress(icon), unlockCheck(std::move(check)) {}

  DefinedAchievements::UnlockType unlockType;
  DefinedAchievements::ID achievementID;
  DefinedAchievements::IconAddress iconAddress;
  UnlockDel unlockCheck;
};
