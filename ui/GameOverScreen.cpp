/*
 * Shows a finished run and stores it, then waits for a button. Awake does the data work, and its
 * order matters: the run and the old record are copied first, the screen is filled from those
 * copies, the run is merged into the save, the bots are read back from the merged record, and last
 * the checkpoint data is cleared. Start handles what moves or takes input: the leaderboard panel,
 * the selected button and the walking hero, which carries the bots made in Awake. Both buttons
 * share leaving_, so the first accepted press decides where the game goes.
 */
#include "ui/GameOverScreen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/StopMode.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/locale/LocalizedText.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Model/SaveIdNames.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"
#include "level/CollectableRobot.h"
#include "services/LeaderboardSystem/ILeaderboardSystem.h"
#include "ui/HeroFigure.h"
#include "ui/Results/LeaderboardUI.h"
#include "ui/Results/RecordMarks.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(GameOverScreen);

namespace {

constexpr float k_TitleDelaySeconds = 0.3f;
constexpr float k_PunchStrength = 0.1f;
constexpr float k_PunchSeconds = 0.3f;
constexpr int k_PunchVibrato = 3;
constexpr float k_PunchElasticity = 1.0f;
constexpr float k_TitleFadeSeconds = 0.5f;
constexpr float k_RowFadeSeconds = 0.3f;

void setShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void setText(engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// Fades only the alpha and leaves the text's colour alone. The tween holds a Ref instead of a
// plain pointer, so a step taken after the text is gone reads 0 and writes nothing.
engine::TweenHandle fadeText(engine::Text& text, float alpha, float duration) {
  engine::Ref<engine::Text> target(&text);
  return engine::Tweens::To([target] { return target ? target->settings().color.a : 0.0f; },
                            [target](float a) {
                              if (engine::Text* t = target.get()) t->EditSettings().color.a = a;
                            },
                            alpha, duration)
      .SetOwner(text);
}

engine::TweenHandle fadeGroup(engine::CanvasGroup& group, float alpha, float duration) {
  engine::Ref<engine::CanvasGroup> target(&group);
  return engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                            [target](float a) {
                              if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                            },
                            alpha, duration)
      .SetOwner(group);
}

engine::TweenHandle punch(engine::Transform& target) {
  return engine::Tweens::PunchScale(target, {k_PunchStrength, k_PunchStrength, k_PunchStrength}, k_PunchSeconds,
                                    k_PunchVibrato, k_PunchElasticity);
}

}  // namespace

void GameOverScreen::Fields(engine::FieldIO& io) {
  io.Field("firstSelectedButton", firstSelectedButton);
  io.Field("levelTitle", levelTitle);
  io.Field("botTemplate", botTemplate);
  io.Field("heroRenderer", heroRenderer);
  io.Field("mekraSkinHoverEffect", mekraSkinHoverEffect);
  io.Field("leaderboardUI", leaderboardUI);
  io.Field("CreditsScene", CreditsScene.scenePath);
  io.Field("objectsToAnimate", objectsToAnimate);
  io.Field("timeText", timeText);
  io.Field("grappleCountText", grappleCountText);
  io.Field("deathsText", deathsText);
  io.Field("robotsSavedText", robotsSavedText);
  io.Field("timeRecordText", timeRecordText);
  io.Field("grappleRecordText", grappleRecordText);
  io.Field("deathsRecordText", deathsRecordText);
}

void GameOverScreen::RegisterOperations(engine::OperationTable<GameOverScreen>& ops) {
  ops.Add("ContinueToHub", &GameOverScreen::ContinueToHub);
  ops.Add("ReplayLevel", &GameOverScreen::ReplayLevel);
}

void GameOverScreen::Awake() {
  if (engine::LocalizedText* title = levelTitle.get()) titleMesh = title->GetComponent<engine::Text>();
  GameManager* manager = GameManager::instance.get();
  // Leaving here keeps sceneId_ at -1 and isLastLevel false, so Start skips the leaderboard panel
  // and the continue button leads to the hub.
  if (!manager || !manager->CHECKPOINT_STATS) {
    engine::Log::Error("[GameOverScreen] there is no finished run to show", this);
    return;
  }
  // Copies: the merge changes the record and clearing the run replaces the statistics.
  const LevelSaveData run = *manager->CHECKPOINT_STATS;
  sceneId_ = run.SCENE_ID;
  GameSaveData* save = manager->GameData();
  // This copy must be taken before SaveLevelRecordsOnCompleted, because the record marks compare
  // the run with what was stored before it. Without save data, a fresh record for the scene stands
  // in.
  const LevelSaveData stored =
      save ? GameDataExtensionMethods::GetOrCreateLevelRecord(*save, run.SCENE_ID) : LevelSaveData(run.SCENE_ID);

  const BasicUtils::WorldAndLevel worldAndLevel = BasicUtils::getSceneWorldAndLevel(run.SCENE_ID);
  if (manager->leaderboardSystem) {
    manager->leaderboardSystem->SetLeaderboardScore(worldAndLevel.first, worldAndLevel.second,
                                                    GameDataExtensionMethods::GetScoreForLeaderboard(run));
  }
  fillScreen(stored, run);

  // World and level come from the stored record, and both must be at their maximum: the last level
  // of an earlier world does not count. The completed flag is set ahead of the merge call, so the
  // save data already carries it when that call runs.
  isLastLevel = stored.WORLD == Constants::TOTAL_WORLDS && stored.LEVEL == Constants::LEVELS_PER_WORLD;
  if (isLastLevel && save) save->GAME_COMPLETED = true;
  manager->SaveLevelRecordsOnCompleted(run.SCENE_ID, run);

  std::vector<int> bots;
  if (save) {
    // The record is fetched again because the copy above predates the merge; this one also holds
    // the bots rescued in this run.
    bots = GameDataExtensionMethods::GetOrCreateLevelRecord(*save, run.SCENE_ID).ROBOT_IDS;
  } else {
    // Nothing was merged; show what the record and the run hold together.
    bots = stored.ROBOT_IDS;
    bots.insert(bots.end(), run.ROBOT_IDS.begin(), run.ROBOT_IDS.end());
    // std::unique drops only neighbouring duplicates, so the list is sorted first. A record of {1,
    // 4} and a run of {4, 6} become {1, 4, 4, 6} and then {1, 4, 6}.
    std::sort(bots.begin(), bots.end());
    bots.erase(std::unique(bots.begin(), bots.end()), bots.end());
  }
  // Ids outside the level's range are left out of the count, which keeps the number equal to the
  // bots spawnBots will place, since it looks at the same range.
  const auto held = std::count_if(bots.begin(), bots.end(),
                                  [](int i) { return i >= 0 && i < Constants::BOTS_PER_LEVEL; });
  setText(robotsSavedText.get(), std::to_string(held) + " / " + std::to_string(Constants::BOTS_PER_LEVEL));
  spawnBots(bots);

  manager->ClearCheckpointData(run.SCENE_ID);
}

void GameOverScreen::fillScreen(const LevelSaveData& stored, const LevelSaveData& run) {
  if (engine::LocalizedText* title = levelTitle.get()) {
    title->SetEntry(std::string(Constants::LOCALIZATION_TABLE_LEVELNAME),
                    BasicUtils::GetLevelNameLocalizedKey(run.SCENE_ID));
  }
  // The texts show this run's values even where the record is better; only the marks depend on the
  // stored record. A mark that was not earned is switched off explicitly, whatever state the scene
  // had it in.
  const RecordMarks marks = RecordMarks::Compare(stored, run);
  setText(timeText.get(), BasicUtils::GetTimeString(run.TIME));
  setShown(timeRecordText.get(), marks.time);
  setText(grappleCountText.get(), std::to_string(run.GRAPPLES));
  setShown(grappleRecordText.get(), marks.grapples);
  setText(deathsText.get(), std::to_string(run.DEATHS));
  setShown(deathsRecordText.get(), marks.deaths);
  playOpening();
}

// Builds one timeline: the title first, then the rows one after another in list order. Append puts
// a step after what is already there and Join runs it alongside the step just appended. The
// title's punch and fade both start at 0.3 s; for a row both last 0.3 s, so five rows take 1.5 s.
void GameOverScreen::playOpening() {
  openSeq.Kill();
  openSeq = engine::Tweens::NewSequence();
  openSeq.SetOwner(*this);
  if (engine::Text* title = titleMesh.get()) {
    // Hidden right away, not when its turn comes: otherwise the title would stand fully visible
    // through the delay, and its fade would start from the visible value.
    title->EditSettings().color.a = 0.0f;
    openSeq.AppendInterval(k_TitleDelaySeconds);
    openSeq.Append(punch(title->transform()));
    openSeq.Join(fadeText(*title, 1.0f, k_TitleFadeSeconds));
  }
  for (const engine::Ref<engine::CanvasGroup>& ref : objectsToAnimate) {
    engine::CanvasGroup* group = ref.get();
    if (!group) continue;
    // Every row is hidden while the sequence is being built, so the later ones stay invisible
    // until the earlier ones have played.
    group->alpha = 0.0f;
    openSeq.Append(punch(group->transform()));
    openSeq.Join(fadeGroup(*group, 1.0f, k_RowFadeSeconds));
  }
}

void GameOverScreen::spawnBots(const std::vector<int>& botIndices) {
  engine::SkeletonAnimation* hero = heroRenderer.get();
  if (!hero || !botTemplate.valid()) return;
  const engine::Vector3 origin = hero->transform().position();
  // Walks the level's slots instead of the given ids, so a repeated id makes one bot and an id out
  // of range makes none. A missing bot leaves its gap in the row.
  for (int i = 0; i < Constants::BOTS_PER_LEVEL; ++i) {
    if (std::find(botIndices.begin(), botIndices.end(), i) == botIndices.end()) continue;
    // Slot i stands 4.5 * (i + 1) units to the left of the hero: slot 0 at 4.5, slot 2 at 13.5.
    // The hero walks to the right, so the bots trail behind.
    const engine::Vector3 at{origin.x - k_BotSpacing * static_cast<float>(i + 1), origin.y, origin.z};
    // The hero is the parent, so the one tween in walkHero moves the whole row and the bots need
    // none of their own.
    engine::GameObject* bot = engine::World::Instantiate(botTemplate, at, 0.0f, &hero->gameObject());
    CollectableRobot* robot = bot ? bot->GetComponent<CollectableRobot>() : nullptr;
    if (!robot) {
      engine::Log::Error("[GameOverScreen] the bot template has no CollectableRobot", this);
      if (bot) engine::World::Destroy(bot);
      // Each slot uses the same template, so the next one would fail the same way; the loop ends
      // after one error.
      return;
    }
    robot->SetUnpacked();
  }
}

void GameOverScreen::Start() {
  if (sceneId_ >= 0) {
    if (LeaderboardUI* panel = leaderboardUI.get()) {
      panel->SetWorldAndLevel(BasicUtils::getSceneWorldAndLevel(sceneId_));
    }
  }
  if (UIManager* ui = UIManager::instance.get()) {
    ui->SetFirstSelected(firstSelectedButton.get());
    // The callback captures this, so the subscription's id is kept and OnDestroy uses it to
    // unsubscribe; otherwise a later controller change would call into a destroyed screen.
    controllerTypeSubscription_ = ui->OnControllerTypeChanged.Subscribe([this](InputDeviceKind) {
      onControllerTypeChanged();
    });
  }
  dressHero();
  walkHero();
}

void GameOverScreen::dressHero() {
  const DefinedSkins::ID id = HeroFigure::Dress(heroRenderer.get());
  setShown(mekraSkinHoverEffect.get(), id == DefinedSkins::ID::TwinItMekra);
}

void GameOverScreen::walkHero() {
  engine::SkeletonAnimation* figure = heroRenderer.get();
  const engine::Camera* camera = engine::Camera::main();
  if (!figure || !camera) return;
  const engine::Vector3 bottomLeft = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
  const engine::Vector3 topRight = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
  engine::Transform& body = figure->transform();
  body.SetPosition({bottomLeft.x - k_WalkStartOffset, bottomLeft.y, 0.0f});
  // Being speed based, the third argument is units per second, not a duration. With a view 32
  // units wide the path is 4 + 32 + 40 = 76 units, or 4.75 s at 16. The 40 units past the edge
  // also let the trailing bots leave the view: slot 7 is 36 units behind the hero.
  engine::Tweens::MoveX(body, topRight.x + k_WalkEndOffset, k_WalkSpeed)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .SetDelay(k_WalkDelaySeconds)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetOwner(*this);
}

// A change of controller drops the selection, and with nothing selected a pad can neither move
// nor press: a player whose first press here is on a pad would be stuck. The first button takes
// the selection back, so that very press continues.
void GameOverScreen::onControllerTypeChanged() {
  engine::EventSystem* events = engine::EventSystem::current();
  // A selection that still exists is left alone, and once a button has been taken nothing is
  // selected again while the scene goes away.
  if (leaving_ || !events || events->currentSelectedGameObject()) return;
  if (UIManager* ui = UIManager::instance.get()) ui->SetFirstSelected(firstSelectedButton.get());
}

void GameOverScreen::OnDestroy() {
  if (UIManager* ui = UIManager::instance.get()) ui->OnControllerTypeChanged.Unsubscribe(controllerTypeSubscription_);
  controllerTypeSubscription_ = 0;
  openSeq.Kill();
  // The walk repeats without end, so it is stopped by the transform it moves.
  if (engine::SkeletonAnimation* figure = heroRenderer.get()) engine::Tweens::Kill(figure->transform());
}

void GameOverScreen::ContinueToHub() {
  GameManager* manager = GameManager::instance.get();
  // leaving_ is raised only after the manager is known to exist, so a press that could not load
  // anything does not lock both buttons.
  if (leaving_ || !manager) return;
  leaving_ = true;
  if (isLastLevel) {
    // A negative build index means the scene cannot be loaded; control then drops through to the
    // hub load below, so the player is not left here with leaving_ already set.
    if (BasicUtils::GetSceneBuildIndexByPath(CreditsScene.scenePath) >= 0) {
      manager->LoadLevel(CreditsScene, k_TransitionSeconds);
      return;
    }
    // There is no credits scene to show yet; the hub is where a finished game waits.
    engine::Log::Warning("[GameOverScreen] the credits scene \"" + CreditsScene.scenePath +
                             "\" is not in the build; going on to the hub instead",
                         this);
  }
  manager->LoadLevel(manager->hubScene, k_TransitionSeconds);
}

void GameOverScreen::ReplayLevel() {
  GameManager* manager = GameManager::instance.get();
  if (leaving_ || !manager) return;
  leaving_ = true;
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopMusic("", engine::StopMode::AllowFadeOut);
  // The level comes from the manager and not from sceneId_, so this does not depend on Awake
  // having found a run.
  manager->LoadLevel(manager->LAST_COMPLETE_LEVEL_ID, k_TransitionSeconds);
}
