#pragma once

#include "engine/core/Component.h"

// Holds the achievements menu's place: a panel that opens and closes by activation.
class AchievementScreen : public engine::Component {};
