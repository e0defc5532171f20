#pragma once

namespace engine {

// Where an event instance is in its life. Stopping means its fade-out is running.
enum class PlaybackState { Playing, Stopping, Stopped };

}  // namespace engine
