#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "flow/Cinematic/IVideo.h"

namespace engine {
class VideoPlayer;
}

// The cut-scene's video on the engine's video player: set up to play once, silently, in front
// of the game camera, fitted inside the screen.
class DesktopVideo : public IVideo {
 public:
  DesktopVideo(engine::VideoPlayer& player, std::string url, float exitAt, std::function<void()> onVideoStarted,
               std::function<void()> onVideoEnded, std::function<void(const std::string&)> onVideoErrorRecieved);
  ~DesktopVideo() override;
  DesktopVideo(const DesktopVideo&) = delete;
  DesktopVideo& operator=(const DesktopVideo&) = delete;

  void Play() override;
  bool IsComplete() override;
  void Release() override;
  void UpdateVideo() override {}

 private:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  float exitTime;
  std::function<void()> onVideoStartedAction;
  std::function<void()> onVideoEndedAction;
  std::function<void(const std::string&)> onVideoErrorRecievedAction;
  engine::Event<>::Id startedHandler_ = 0;
  engine::Event<>::Id endedHandler_ = 0;
  engine::Event<const std::string&>::Id errorHandler_ = 0;
};
