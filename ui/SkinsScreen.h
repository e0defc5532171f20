#pragma once

#include "engine/core/Component.h"

// Holds the skins menu's place: a panel that opens and closes by activation.
class SkinsScreen : public engine::Component {};
