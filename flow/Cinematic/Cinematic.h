#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/locale/LocalizedString.h"
#include "flow/Cinematic/IVideo.h"
#include "foundation/Util/SceneReference.h"

namespace engine {
class AudioEventEmitter;
}
class HoldButton;

// A cut-scene scene's player: plays its video with the soundtrack on the same object started on
// the first picture, offers a hold-to-skip prompt, and loads the next scene when the video ends,
// reaches its exit time or is skipped.
class Cinematic : public engine::Component {
 public:
  static constexpr float k_SkipTransitionTime = 1.0f;

  std::string videoAssetName;
  float transitionTime = 2.0f;
  float exitTime = -1.0f;  // -1: to the end of the clip
  SceneReference nextScene;
  engine::Ref<HoldButton> holdButton;
  engine::LocalizedString holdToSkipText;
  std::unique_ptr<IVideo> video;  // made when created

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Where the named video lies: the streaming-assets path, "/webm/", the name, ".webm".
  static std::string VideoUrl(const std::string& assetName);

  bool isStopping() const { return videoisStopping; }

 private:
  void onVideoStarted();
  void onVideoEnded();
  void onVideoError(const std::string& message);
  void onHoldToSkipCompleted();
  void endCinematic(float fadeTime);

  engine::Ref<engine::AudioEventEmitter> soundEmitter;
  engine::Event<>::Id skipHandler_ = 0;
  bool videoisStopping = false;
};
