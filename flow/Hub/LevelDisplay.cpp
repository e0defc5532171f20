/*
 * Runs one level door of the hub: its look, its record screen, its doors and the entry into the
 * level. Awake resolves the scene to LevelID and builds a paused door sequence that OpenDoors
 * plays forwards or backwards. The owner then calls InitData before InitVisuals, which fills the
 * texts and the robot rack and leaves the door locked until SetLocked(false), SetComplete or
 * PlayCinematicAnimation opens it. A hero touching the trigger of an open door starts the save and
 * the level load, guarded by didEnterLevel. Robots won in the last completed level stay unlit
 * until PlayBotUnlockAnim reveals them.
 */
#include "flow/Hub/LevelDisplay.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/locale/LocalizedText.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "flow/Hub/LevelDisplayRobotHolder.h"
#include "flow/Hub/WorldManager.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"
#include "level/CreditsBot.h"
#include "level/Props/Switches/AnchorSwitch.h"

ENGINE_REGISTER_COMPONENT(LevelDisplay);

namespace {

// The left leaf starts to rise 0.25 seconds into the turn, so the whole door movement takes 0.25 +
// 0.5 = 0.75 seconds.
constexpr float k_LeafTurnSeconds = 0.5f;
constexpr float k_LeafRiseSeconds = 0.5f;
constexpr float k_LeafRiseDelay = 0.25f;
constexpr float k_LeafRise = 4.0f;
constexpr float k_AnchorDropFrom = -3.0f;
constexpr float k_AnchorDropTo = -7.5f;
constexpr float k_AnchorDropSeconds = 1.0f;
constexpr float k_TubeDownSeconds = 0.75f;
constexpr float k_TubeUpSeconds = 0.5f;
constexpr float k_RobotStagger = 0.15f;
constexpr float k_RobotDropSeconds = 0.3f;

void setText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->SetText(std::move(value));
}

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Shows what is still lacking, never a negative number: 10 required and 7 reached gives "+ 3", and
// 12 reached gives "+ 0".
std::string requirementText(int missing) { return "+ " + std::to_string(std::max(0, missing)); }

}  // namespace

void LevelDisplay::Fields(engine::FieldIO& io) {
  // Only the scene's path is stored under this key; LevelID is worked out from it in Awake.
  io.Field("scene", scene.scenePath);
  io.Field("frameSpriteRenderer", frameSpriteRenderer);
  io.Field("frameLockedSprite", frameLockedSprite);
  io.Field("frameUnlockedSprite", frameUnlockedSprite);
  io.Field("frameCompleteSprite", frameCompleteSprite);
  io.Field("doorLeft", doorLeft);
  io.Field("doorRight", doorRight);
  io.Field("doorCollider", doorCollider);
  io.Field("glowSprite", glowSprite);
  io.Field("entryAnchor", entryAnchor);
  io.Field("entryTrigger", entryTrigger);
  io.Field("doorsOpenSound", doorsOpenSound);
  io.Field("doorsCloseSound", doorsCloseSound);
  io.Field("unlockSound", unlockSound);
  io.Field("screenLockedGroup", screenLockedGroup);
  io.Field("screenUnlockedGroup", screenUnlockedGroup);
  io.Field("screenCompleteGroup", screenCompleteGroup);
  io.Field("requirementsLevelsGroup", requirementsLevelsGroup);
  io.Field("requirementsBotsGroup", requirementsBotsGroup);
  io.Field("requirementsLevelsText", requirementsLevelsText);
  io.Field("requirementsBotsText", requirementsBotsText);
  io.Field("titleUnlocked", titleUnlocked);
  io.Field("titleComplete", titleComplete);
  io.Field("bestTimeText", bestTimeText);
  io.Field("bestDeathsText", bestDeathsText);
  io.Field("bestGrapplesText", bestGrapplesText);
  io.Field("robotHolder", robotHolder);
  io.Field("robotTube", robotTube);
  io.Field("noRecord", noRecord);
  io.Field("soundEventPrefix", soundEventPrefix);
}

void LevelDisplay::RegisterOperations(engine::OperationTable<LevelDisplay>& ops) {
  ops.Add("OpenDoors", &LevelDisplay::OpenDoors);
}

void LevelDisplay::Awake() {
  // The doorway's trigger is the door's own collider unless the scene names another.
  if (!entryTrigger) entryTrigger = GetComponent<engine::Collider2D>();
  // Gives -1 when the path is not in the build's scene list. Start, isLastCompleteLevel and the
  // error messages below all test for that value.
  LevelID = BasicUtils::GetSceneBuildIndexByPath(scene.scenePath);
  // The localized components are kept here because InitVisuals sets the level's name through them,
  // not through the plain texts.
  if (engine::Text* t = titleUnlocked.get()) titleUnlockedLocalized_ = t->GetComponent<engine::LocalizedText>();
  if (engine::Text* t = titleComplete.get()) titleCompleteLocalized_ = t->GetComponent<engine::LocalizedText>();
  // Taken from the right leaf and used as the base height for both, before any tween has moved
  // them.
  if (engine::GameObject* right = doorRight.get()) doorStartingYPos = right->transform().localPosition().y;

  // Hidden until SetBotRequirement or SetLevelCompleteRequirement fills them in.
  showObject(requirementsLevelsGroup, false);
  showObject(requirementsBotsGroup, false);
  if (engine::ShapeRenderer* tube = robotTube.get()) tube->SetEnabled(false);
  if (AnchorSwitch* anchor = entryAnchor.get())
    anchorListener_ = anchor->switchTriggered.AddListener([this](bool value) { OpenDoors(value); });

  // One sequence serves both directions: forwards opens the leaves, backwards closes them. If a
  // leaf is absent the sequence stays empty, and OpenDoors still switches the collider and plays
  // its sounds.
  doorSequence = engine::Tweens::NewSequence();
  engine::GameObject* left = doorLeft.get();
  engine::GameObject* right = doorRight.get();
  if (left && right) {
    doorSequence.Append(
        engine::Tweens::LocalRotate(left->transform(), -90.0f, k_LeafTurnSeconds).SetEase(engine::Ease::OutBack));
    doorSequence.Join(
        engine::Tweens::LocalRotate(right->transform(), 90.0f, k_LeafTurnSeconds).SetEase(engine::Ease::OutBack));
    doorSequence.Join(engine::Tweens::LocalMoveY(left->transform(), doorStartingYPos + k_LeafRise, k_LeafRiseSeconds)
                          .SetEase(engine::Ease::InOutBack)
                          .SetDelay(k_LeafRiseDelay));
    doorSequence.Join(engine::Tweens::LocalMoveY(right->transform(), doorStartingYPos + k_LeafRise, k_LeafRiseSeconds)
                          .SetEase(engine::Ease::InOutBack));
  } else {
    engine::Log::Error("LevelDisplay has no doorLeft or doorRight; its doors do not move", this);
  }
  // The sequence has to survive reaching its end, since the doors open and close many times. The
  // pause below keeps them shut until OpenDoors is first called.
  doorSequence.SetAutoKill(false).SetOwner(gameObject());
  doorSequence.Pause();

  if (scene.scenePath.empty()) {
    engine::Log::Error("LevelDisplay scene is not set.", this);
  } else if (LevelID == -1) {
    engine::Log::Error("LevelDisplay scene is not set. ('" + scene.scenePath +
                           "' is not in the build's scene list; the door stays shut)",
                       this);
  }
}

void LevelDisplay::Start() {
  if (LevelID != -1) return;
  // Kept out of the world lists: nobody else gives it a look. Not before now, so that its parts
  // have been created active.
  applyLook(Look::Locked);
  SetEnabled(false);
}

void LevelDisplay::OnDestroy() {
  if (AnchorSwitch* anchor = entryAnchor.get(); anchor && anchorListener_ != 0)
    anchor->switchTriggered.RemoveListener(anchorListener_);
  anchorListener_ = 0;
  if (doorSequence.IsActive()) doorSequence.Kill();
}

void LevelDisplay::OnTriggerEnter2D(engine::Collider2D& other) {
  // Contacts reach disabled components too.
  if (!isActiveAndEnabled() || locked || scene.scenePath.empty()) return;
  // Anything but the hero is ignored, so robots or props touching the doorway do not load a level.
  if (!other.gameObject().CompareTag(Constants::PLAYER_TAG)) return;
  // A second collider of the hero, or the hero again during the fade, must not start a second
  // save and scene load.
  if (didEnterLevel) return;
  // The touching collider may sit on a child of the hero, so its parents are searched first; the
  // game manager's hero is the fallback.
  Hero* hero = other.gameObject().GetComponentInParent<Hero>();
  if (!hero) {
    GameManager* game = GameManager::instance.get();
    hero = game ? game->hero.get() : nullptr;
  }
  if (!hero) return;
  onEnterLevel(*hero);
}

// Sends the hero upwards, stores the return point and loads the level. The order matters: LAST_POS
// has to be written before SaveGameData to be part of that save, and the level load comes last.
void LevelDisplay::onEnterLevel(Hero& hero) {
  // Set before any other step, so a further contact is already turned away. It also makes
  // OpenDoors ignore requests to close.
  didEnterLevel = true;
  // Without gravity the upward speed given next is not pulled down again during the transition.
  hero.SetGravityEnabled(false);
  hero.SetVelocity(0.0f, k_EnterRiseSpeed);

  GameManager* game = GameManager::instance.get();
  if (!game) {
    engine::Log::Error("LevelDisplay: entered without a game manager; the level is not loaded", this);
    return;
  }
  if (GameSaveData* save = game->GameData()) {
    // The door's own position is kept, not the hero's, so the return point does not depend on
    // where the doorway was touched.
    save->HUB_DATA.LAST_POS = Vector3Serializer(transform().position());
  } else {
    engine::Log::Error("LevelDisplay: entered without a loaded save; no return point is kept", this);
  }
  game->SaveGameData();
  game->ClearCheckpointData(LevelID);
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopMusic("", engine::StopMode::AllowFadeOut);
  game->LoadLevel(scene, k_EnterTransitionSeconds);
}

void LevelDisplay::showObject(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* g = object.get()) g->SetActive(show);
}

// The one place that changes the door's state, so the flag, the trigger, the anchor and the
// screens cannot disagree. Complete counts as open just like Unlocked. At most one of the three
// screen groups is shown at a time.
void LevelDisplay::applyLook(Look value) {
  look_ = value;
  locked = value == Look::Locked;
  const bool open = !locked;
  if (AnchorSwitch* anchor = entryAnchor.get()) anchor->gameObject().SetActive(open);
  // Switching the trigger off keeps a locked door from reporting contacts; OnTriggerEnter2D tests
  // the flag as well.
  if (engine::Collider2D* trigger = entryTrigger.get()) trigger->SetEnabled(open);
  if (engine::ShapeRenderer* glow = glowSprite.get()) glow->SetEnabled(open);
  showObject(screenLockedGroup, value == Look::Locked);
  showObject(screenUnlockedGroup, value == Look::Unlocked);
  showObject(screenCompleteGroup, value == Look::Complete);
  if (engine::ShapeRenderer* frame = frameSpriteRenderer.get()) {
    // Despite their names, these three fields are colours for the frame, not sprites.
    frame->color = value == Look::Locked     ? frameLockedSprite
                   : value == Look::Unlocked ? frameUnlockedSprite
                                             : frameCompleteSprite;
  }
}

// Unlocking always gives the Unlocked look, even to a door that was Complete, so SetComplete has
// to come after this call.
void LevelDisplay::SetLocked(bool isLocked) { applyLook(isLocked ? Look::Locked : Look::Unlocked); }

void LevelDisplay::SetComplete() { applyLook(Look::Complete); }

// Stores a copy of the record, so later changes to the save do not show until InitData is called
// again. Both values must be set before InitVisuals, which reads them.
void LevelDisplay::InitData(WorldManager& manager, const LevelSaveData& record) {
  worldManager = &manager;
  levelSaveData = record;
}

// Fills the door from the stored record. Without a record the result texts keep their present
// content and the rack stays empty.
void LevelDisplay::InitVisuals() {
  const std::string key = BasicUtils::GetLevelNameLocalizedKey(LevelID);
  const std::string table(Constants::LOCALIZATION_TABLE_LEVELNAME);
  if (engine::LocalizedText* title = titleUnlockedLocalized_.get()) title->SetEntry(table, key);
  if (engine::LocalizedText* title = titleCompleteLocalized_.get()) title->SetEntry(table, key);

  if (levelSaveData) {
    const LevelSaveData& record = *levelSaveData;
    // A value of -1 marks a result that was never set and shows the noRecord text. Zero is a real
    // result: 0 deaths is shown as 0.
    setText(bestTimeText, record.TIME == -1.0f ? noRecord : BasicUtils::GetTimeString(record.TIME));
    setText(bestDeathsText, record.DEATHS == -1 ? noRecord : std::to_string(record.DEATHS));
    setText(bestGrapplesText, record.GRAPPLES == -1 ? noRecord : std::to_string(record.GRAPPLES));
  }
  setupBots();
  // Everything starts locked; whoever decides on progress opens the door afterwards.
  SetLocked(true);
}

bool LevelDisplay::isLastCompleteLevel() const {
  const GameManager* game = GameManager::instance.get();
  // The -1 test keeps a door whose scene was not found from matching a last level id that is also
  // -1.
  return game && LevelID != -1 && game->LAST_COMPLETE_LEVEL_ID == LevelID;
}

// Places one figure under its light for each robot in the record, in one of three states. Normally
// the light is on and the figure plays its loop. If this is the level just completed and robots
// wait to be unlocked, the new ones are hidden up in the tube, and the others stand in place with
// their lights off until PlayBotUnlockAnim turns them on.
void LevelDisplay::setupBots() {
  LevelDisplayRobotHolder* rack = robotHolder.get();
  if (!rack) return;
  // Cleared before the early return, so a door without a record does not keep figures from an
  // earlier call.
  rack->robots.clear();
  WorldManager* manager = worldManager.get();
  if (!levelSaveData || !manager) return;

  const GameManager* game = GameManager::instance.get();
  static const std::vector<int> k_None;
  const std::vector<int>& toUnlock = game ? game->BOTS_TO_UNLOCK : k_None;
  const bool lastComplete = isLastCompleteLevel();
  const engine::Vector3 rackAt = rack->transform().position();

  for (const int bot : levelSaveData->ROBOT_IDS) {
    engine::ShapeRenderer* light = rack->Light(bot);
    // Indexes run from 0 to k_LightCount - 1. A bad one is logged and skipped, and the remaining
    // robots are still placed.
    if (bot < 0 || bot >= LevelDisplayRobotHolder::k_LightCount || !light) {
      engine::Log::Error("LevelDisplay: the record of " + scene.scenePath + " holds bot index " +
                             std::to_string(bot) + ", which has no light in the rack (0..7); it is skipped",
                         this);
      continue;
    }
    CreditsBot* figure = manager->GetOrCreateBot();
    if (!figure) continue;
    // The parent is set before the world position, so the figure ends up at the light wherever the
    // rack stands.
    figure->transform().SetParent(&rack->transform());
    const engine::Vector3 lightAt = light->transform().position();
    figure->transform().SetPosition({lightAt.x, lightAt.y - k_RobotBelowLight, lightAt.z});
    figure->INDEX = bot;
    if (engine::Renderer* renderer = figure->sortingGroup.get()) {
      renderer->SetSortingLayerName(std::string(Constants::FOREGROUND_SORTING_LAYER));
      // The index doubles as the drawing order, which gives neighbouring figures a fixed overlap.
      renderer->SetSortingOrder(bot);
      renderer->SetEnabled(true);
    }
    figure->gameObject().SetActive(true);
    rack->robots.emplace_back(figure);

    // Nothing is waiting to be revealed here, so the robot is shown in its finished state at once.
    if (!lastComplete || toUnlock.empty()) {
      rack->SetLight(bot, true);
      figure->PlayPluginLoopAnim();
    } else if (contains(toUnlock, bot)) {
      // Waits in the tube for the unlock animation.
      figure->transform().SetPosition({lightAt.x, rackAt.y + k_RobotWaitAbove, lightAt.z});
      if (engine::Renderer* renderer = figure->sortingGroup.get()) renderer->SetEnabled(false);
    }
  }
}

void LevelDisplay::SetBotRequirement(int required, int total) {
  setText(requirementsBotsText, requirementText(required - total));
  showObject(requirementsBotsGroup, true);
}

void LevelDisplay::SetLevelCompleteRequirement(int required, int completed) {
  setText(requirementsLevelsText, requirementText(required - completed));
  showObject(requirementsLevelsGroup, true);
}

// Opens or shuts the doors. The blocking collider changes at once, not when the leaves have
// finished moving, so the way is free from the start of opening and barred from the start of
// closing. A reversal halfway plays the same sequence back from where it is.
void LevelDisplay::OpenDoors(bool setOpen) {
  if (setOpen) {
    if (engine::Collider2D* block = doorCollider.get()) block->SetEnabled(false);
    if (doorSequence.IsActive()) doorSequence.PlayForward();
    if (!doorsOpenSound.empty()) engine::Audio::PlayOneShotAttached(doorsOpenSound, gameObject());
    return;
  }
  // Once entered the doors stay open behind the hero.
  if (didEnterLevel) return;
  if (engine::Collider2D* block = doorCollider.get()) block->SetEnabled(true);
  if (doorSequence.IsActive()) doorSequence.PlayBackwards();
  if (!doorsCloseSound.empty()) engine::Audio::PlayOneShotAttached(doorsCloseSound, gameObject());
}

// Opens the door with the anchor dropping into place, for the unlock camera sequence.
void LevelDisplay::PlayCinematicAnimation() {
  // Must come first: it activates the anchor's object, which is inactive while the door is locked.
  SetLocked(false);
  if (AnchorSwitch* anchor = entryAnchor.get()) {
    engine::Transform& at = anchor->transform();
    at.SetLocalPosition({0.0f, k_AnchorDropFrom, 0.0f});
    // Ends any earlier tween on the anchor, so that two do not pull it at once. It has to stand
    // before the new tween, or it would end that one too.
    engine::Tweens::Kill(at);
    engine::Tweens::LocalMoveY(at, k_AnchorDropTo, k_AnchorDropSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetOwner(gameObject());
  }
  if (!unlockSound.empty()) engine::Audio::PlayOneShotAttached(unlockSound, gameObject());
}

engine::Transform& LevelDisplay::GetCinematicTarget() {
  // The group serves as a camera point even while it is hidden, because an inactive object still
  // has a transform.
  if (engine::GameObject* group = screenCompleteGroup.get()) return group->transform();
  return transform();
}

float LevelDisplay::GetHoldDuration() { return 1.0f; }

// Grows with the number of figures in the rack: four give 0.15 * 4 + 2 = 2.6 seconds, and an
// absent or empty rack gives 2.
float LevelDisplay::GetRobotUnlockHoldDuration() const {
  const LevelDisplayRobotHolder* rack = robotHolder.get();
  const std::size_t figures = rack ? rack->robots.size() : 0;
  return k_RobotStagger * static_cast<float>(figures) + 2.0f;
}

// Reveals the robots set up by setupBots, so it has to run after it. The tube comes down, new
// robots drop out of it one after another, each figure starts its animation, and a second later
// its light and sound follow. Then the list of waiting robots is cleared and saved, although the
// tweens are still running.
void LevelDisplay::PlayBotUnlockAnim() {
  LevelDisplayRobotHolder* rack = robotHolder.get();
  GameManager* game = GameManager::instance.get();
  if (!rack || !game) return;
  const engine::Vector3 rackAt = rack->transform().position();
  const std::vector<int> toUnlock = game->BOTS_TO_UNLOCK;
  const std::size_t figures = rack->robots.size();

  if (engine::ShapeRenderer* tube = robotTube.get()) {
    engine::Transform& tubeAt = tube->transform();
    tubeAt.SetPosition({rackAt.x, rackAt.y + k_TubeStartAbove, tubeAt.position().z});
    tube->SetEnabled(true);
    // Both tube tweens are created after this call, which would otherwise end them.
    engine::Tweens::Kill(tubeAt);
    engine::Tweens::MoveY(tubeAt, rackAt.y + k_RobotWaitAbove, k_TubeDownSeconds)
        .SetEase(engine::Ease::OutSine)
        .SetOwner(gameObject());
    engine::Ref<engine::ShapeRenderer> tubeRef(tube);
    engine::Tweens::MoveY(tubeAt, rackAt.y + k_TubeStartAbove, k_TubeUpSeconds)
        .SetEase(engine::Ease::InSine)
        .SetDelay(k_RobotStagger * static_cast<float>(figures) + 2.5f)
        .SetOwner(gameObject())
        .OnComplete([tubeRef] {
          if (engine::ShapeRenderer* t = tubeRef.get()) t->SetEnabled(false);
        });
  }

  engine::Ref<LevelDisplay> self(this);
  engine::Ref<LevelDisplayRobotHolder> rackRef(rack);
  for (std::size_t i = 0; i < figures; ++i) {
    CreditsBot* figure = rack->robots[i].get();
    if (!figure) continue;
    // Copied now and captured by value, so the light and the sound still come if the figure is
    // gone by then.
    const int bot = figure->INDEX;
    engine::Ref<CreditsBot> figureRef(figure);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.SetOwner(gameObject());
    // The first robot waits a second, by which time the tube, taking 0.75 seconds, is down.
    sequence.AppendInterval(1.0f);
    if (contains(toUnlock, bot)) {
      sequence.AppendCallback([figureRef] {
        // The figure becomes visible only now, inside the tube; setupBots had switched its
        // renderer off.
        if (CreditsBot* f = figureRef.get(); f && f->sortingGroup) f->sortingGroup->SetEnabled(true);
      });
      const engine::ShapeRenderer* light = rack->Light(bot);
      const float restY = (light ? light->transform().position().y : rackAt.y) - k_RobotBelowLight;
      // The drop is staggered by place in the rack's list: the third figure waits 0.3 seconds more
      // than the first.
      sequence.Append(engine::Tweens::MoveY(figure->transform(), restY, k_RobotDropSeconds)
                          .SetDelay(k_RobotStagger * static_cast<float>(i)));
    } else {
      // Robots won earlier do not drop. Their wait follows the light's index instead, so robot 4
      // starts its animation at 1 + 0.6 + 0.3 = 1.9 seconds.
      sequence.AppendInterval(k_RobotStagger * static_cast<float>(bot) + 0.3f);
    }
    sequence.AppendCallback([figureRef] {
      if (CreditsBot* f = figureRef.get()) f->StartPluginAnim();
    });
    sequence.AppendInterval(1.0f);
    sequence.AppendCallback([self, rackRef, bot] {
      if (LevelDisplayRobotHolder* r = rackRef.get()) r->SetLight(bot, true);
      // The robot's index is added to the prefix, so there has to be one sound event for each
      // index in use.
      if (LevelDisplay* door = self.get())
        engine::Audio::PlayOneShotAttached(door->soundEventPrefix + std::to_string(bot), door->gameObject());
    });
  }

  // Once this is cleared and saved, the next setupBots shows these robots lit at once instead of
  // waiting for another reveal. The callbacks above never read the list, so clearing it early does
  // not disturb them.
  game->BOTS_TO_UNLOCK.clear();
  game->SaveGameData();
}
