/*
 * Runs a scene built around one video and then leaves for nextScene. Awake creates the player and
 * sets it going, Start silences other audio and prepares the UI, and Update drives the video while
 * watching for the exit time. The clip's end, the exit time and a completed hold all meet in
 * endCinematic, where videoisStopping lets only the first of them load a level.
 */
#include "flow/Cinematic/Cinematic.h"

#include "engine/audio/AudioEventEmitter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/files/Paths.h"
#include "engine/video/VideoPlayer.h"
#include "flow/Cinematic/DesktopVideo.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "ui/UIManager.h"
#include "ui/Widgets/HoldButton.h"

ENGINE_REGISTER_COMPONENT(Cinematic);

void Cinematic::Fields(engine::FieldIO& io) {
  io.Field("videoAssetName", videoAssetName);
  io.Field("transitionTime", transitionTime);
  io.Field("exitTime", exitTime);
  io.Field("nextScene", nextScene.scenePath);
  io.Field("holdButton", holdButton);
  io.Field("holdToSkipText", holdToSkipText);
}

std::string Cinematic::VideoUrl(const std::string& assetName) {
  return engine::Paths::StreamingAssetsPath() + "/webm/" + assetName + ".webm";
}

void Cinematic::Awake() {
  soundEmitter = GetComponent<engine::AudioEventEmitter>();
  engine::VideoPlayer* player = gameObject().AddComponent<engine::VideoPlayer>();
  // The callbacks capture this, so they may be called only while this component is alive.
  video = std::make_unique<DesktopVideo>(
      *player, VideoUrl(videoAssetName), exitTime, [this] { onVideoStarted(); }, [this] { onVideoEnded(); },
      [this](const std::string& message) { onVideoError(message); });
  video->Play();

  if (HoldButton* prompt = holdButton.get()) {
    UIManager* ui = UIManager::instance.get();
    if (ui) ui->SetTouchControlMode(Velmora::TouchControllerMode::FullScreenButton);
    // Without a UIManager, touch is false and the prompt is labelled with the UISubmit action.
    const bool touch = ui && ui->IsUsingTouchController();
    prompt->SetLabel(touch ? InputConsts::Action::UIUnpause : InputConsts::Action::UISubmit, holdToSkipText);
    skipHandler_ = prompt->OnButtonActivated.Subscribe([this] { onHoldToSkipCompleted(); });
  }
}

void Cinematic::Start() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopAllSounds();
  if (UIManager* ui = UIManager::instance.get()) {
    ui->ShowCursor(false);
    ui->ShowTouchControls(true);
  }
}

void Cinematic::Update() {
  if (!video) return;
  // The exact float comparison works because -1 is a marker that is set, not computed. With it,
  // the end comes only from onVideoEnded or a skip. Otherwise this may ask on every frame once the
  // video is complete, and endCinematic ignores the repeats.
  if (exitTime != -1.0f && video->IsComplete()) endCinematic(transitionTime);
  video->UpdateVideo();
}

void Cinematic::onVideoStarted() {
  engine::AudioEventEmitter* emitter = soundEmitter.get();
  if (!emitter) return;
  // The scene's start stopped every sound, this soundtrack among them when it had begun.
  if (emitter->Instance().GetPlaybackState() != engine::PlaybackState::Playing) emitter->Play();
}

void Cinematic::onVideoEnded() { endCinematic(transitionTime); }

void Cinematic::onHoldToSkipCompleted() { endCinematic(k_SkipTransitionTime); }

void Cinematic::onVideoError(const std::string& message) { engine::Log::Error("Error in video: " + message, this); }

// The flag is set before the load is requested, so a skip during the fade can neither restart the
// load nor change its fade time. It also stays set when there is no game manager, so that error is
// logged once and not on every frame.
void Cinematic::endCinematic(float fadeTime) {
  if (videoisStopping) return;
  videoisStopping = true;
  if (GameManager* manager = GameManager::instance.get()) {
    manager->LoadLevel(nextScene, fadeTime);
  } else {
    engine::Log::Error("Cinematic: there is no game manager to load " + nextScene.scenePath, this);
  }
}

void Cinematic::OnDestroy() {
  if (video) video->Release();
  // The button is a separate object that may already be gone or may outlive this one. While it
  // exists, its handler must be removed because it captures this; an id of 0 means nothing was
  // subscribed.
  if (HoldButton* prompt = holdButton.get(); prompt && skipHandler_ != 0) {
    prompt->OnButtonActivated.Unsubscribe(skipHandler_);
  }
  skipHandler_ = 0;
}
