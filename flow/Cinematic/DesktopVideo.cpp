/*
 * Sets up a video player, starts it, and passes its events on to the owner's callbacks until
 * released. The three subscriptions capture this object, so they must be gone before it is; the
 * destructor sees to that through Release. Completion is polled against a time and does not depend
 * on the end event.
 */
#include "flow/Cinematic/DesktopVideo.h"

#include <utility>

#include "engine/video/VideoPlayer.h"

DesktopVideo::DesktopVideo(engine::VideoPlayer& player, std::string url, float exitAt,
                           std::function<void()> onVideoStarted, std::function<void()> onVideoEnded,
                           std::function<void(const std::string&)> onVideoErrorRecieved)
    : videoPlayer(&player),
      exitTime(exitAt),
      onVideoStartedAction(std::move(onVideoStarted)),
      onVideoEndedAction(std::move(onVideoEnded)),
      onVideoErrorRecievedAction(std::move(onVideoErrorRecieved)) {
  player.playOnAwake = false;
  player.skipOnDrop = true;
  player.playbackSpeed = 1.0f;
  player.targetCameraAlpha = 1.0f;
  player.url = std::move(url);
  endedHandler_ = player.loopPointReached.Subscribe([this] {
    if (onVideoEndedAction) onVideoEndedAction();
  });
  startedHandler_ = player.started.Subscribe([this] {
    if (onVideoStartedAction) onVideoStartedAction();
  });
  errorHandler_ = player.errorReceived.Subscribe([this](const std::string& message) {
    if (onVideoErrorRecievedAction) onVideoErrorRecievedAction(message);
  });
  // Starts last, so that an event raised during the call already finds its handler.
  player.Play();
}

DesktopVideo::~DesktopVideo() { Release(); }

void DesktopVideo::Play() {
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Play();
}

bool DesktopVideo::IsComplete() {
  engine::VideoPlayer* player = videoPlayer.get();
  // With an exit time of 12.5, a player at 12.5 seconds is complete. Without a player this stays
  // false.
  return player && player->time() >= static_cast<double>(exitTime);
}

void DesktopVideo::Release() {
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    // Id 0 means not subscribed. Zeroing the ids below makes a second Release harmless, such as
    // the destructor's after an explicit one.
    if (endedHandler_ != 0) player->loopPointReached.Unsubscribe(endedHandler_);
    if (startedHandler_ != 0) player->started.Unsubscribe(startedHandler_);
    if (errorHandler_ != 0) player->errorReceived.Unsubscribe(errorHandler_);
  }
  endedHandler_ = startedHandler_ = errorHandler_ = 0;
}
