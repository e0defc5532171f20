#pragma once

#include "flow/DefinedAchievements.h"

// Asks the achievement service for a grapple achievement only when the loaded save lacks it;
// without a loaded save there is no record to check against, and nothing is asked.
void UnlockGrappleAchievement(DefinedAchievements::ID id);
