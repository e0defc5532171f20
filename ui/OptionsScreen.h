#pragma once

#include "engine/core/Component.h"

// Holds the options menu's place: a panel that opens and closes by activation.
class OptionsScreen : public engine::Component {};
