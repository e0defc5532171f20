#pragma once

namespace engine {

// How an event stops: through its authored fade-out, or at once.
enum class StopMode { AllowFadeOut = 0, Immediate = 1 };

}  // namespace engine
