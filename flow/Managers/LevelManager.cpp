/*
 * Awake spawns the tubes and the exit and stores each one's save point in its checkpoint entry;
 * Start and GetCheckpointPosition later reach the tubes through those links, so Awake has to run
 * first. Progress itself lives in the game manager: SetCheckpointData writes it there and
 * GetCheckpointIndex reads it back after a reload. DoLevelExit ends the level with a short camera
 * and hero move, a save and a delayed load of the next scene.
 */
#include "flow/Managers/LevelManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigExtension.h"
#include "engine/camera/ForwardFocus.h"
#include "flow/Managers/CameraManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Util/BasicUtils.h"
#include "hero/Hero.h"
#include "level/CollectableRobot.h"
#include "level/EffectsStore.h"
#include "level/Props/SavePoint.h"

ENGINE_REGISTER_COMPONENT(LevelManager);

namespace {

constexpr int k_RobotCount = 8;
constexpr float k_ExitZoom = -6.0f;
constexpr float k_ExitZoomSeconds = 1.0f;
constexpr float k_ExitMoveSeconds = 0.5f;
// As long as the exit zoom and twice as long as the hero's move, so both fit in before
// loadNextLevel runs. A longer zoom would still be under way when the next scene is requested.
constexpr float k_NextLevelDelaySeconds = 1.0f;
constexpr float k_LevelCompleteTransitionSeconds = 2.0f;
// The hub's return point is trusted only inside the hub's extent.
constexpr float k_HubMinX = -64.0f;
constexpr float k_HubMaxX = 64.0f;
constexpr float k_HubMinY = -2.0f;
constexpr float k_HubMaxY = 230.0f;

// The world number of a scene's world text; 0 when it is not a number.
int parseWorld(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be a number: "3" gives 3, while "3b" stops before the end and gives 0,
  // as do "--" and empty text.
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

}  // namespace

void LevelManager::Fields(engine::FieldIO& io) {
  io.Field("Checkpoints", Checkpoints);
  io.Field("Robots", Robots);
  io.Field("checkpoint", checkpoint);
  io.Field("levelExits", levelExits);
}

void LevelManager::RegisterOperations(engine::OperationTable<LevelManager>& ops) {
  ops.Add("SetCheckpointData", &LevelManager::SetCheckpointData);
}

int LevelManager::activeSceneIndex() { return engine::SceneManager::Get().GetActiveScene().buildIndex; }

void LevelManager::Awake() {
  Effects = GetComponent<EffectsStore>();
  worldAndLevel = BasicUtils::getSceneWorldAndLevel(activeSceneIndex());

  if (Checkpoints.empty()) {
    engine::Log::Error("[LevelManager] has no checkpoints defined!", this);
    return;
  }
  const int count = static_cast<int>(Checkpoints.size());
  // Entry 0 is the start and gets no object. With 4 checkpoints, 1 and 2 become tubes and 3 the
  // exit; with a single one nothing is spawned.
  for (int i = 1; i < count; ++i) {
    Checkpoints[i].index = i;
    if (i == count - 1) {
      spawnExit(Checkpoints[i]);
    } else {
      spawnCheckpointTube(Checkpoints[i]);
    }
  }
}

// Each early return before the link is stored leaves the entry without a save point, which the
// later users of the entry test for.
void LevelManager::spawnCheckpointTube(Checkpoint& entry) {
  if (!checkpoint.valid()) {
    engine::Log::Error("[LevelManager] has no checkpoint tube template; checkpoint " +
                           std::to_string(entry.index) + " has no tube",
                       this);
    return;
  }
  engine::GameObject* tube = engine::World::Instantiate(
      checkpoint, engine::Vector3{entry.position.x, entry.position.y, 0.0f}, 0.0f, &gameObject());
  if (!tube) return;
  // The trigger area comes from the checkpoint entry, not from the template, so each tube can have
  // its own. Refresh follows once both size and offset are set.
  if (auto* box = tube->GetComponent<engine::BoxCollider2D>()) {
    box->size = {entry.trigger.width, entry.trigger.height};
    box->offset = {entry.trigger.x, entry.trigger.y};
    box->Refresh();
  }
  tube->name = "CP" + std::to_string(entry.index);
  auto* savePoint = tube->GetComponent<SavePoint>();
  if (!savePoint) {
    engine::Log::Error("[LevelManager] checkpoint tube template " + checkpoint.path() + " has no SavePoint",
                       this);
    return;
  }
  if (engine::SpriteRenderer* sprite = savePoint->tubeSprite.get()) {
    // Keeps the sprite's width and takes its local y off the tube height: a tubeHeight of 10 with
    // the sprite at local y 2 gives a sprite 8 high.
    const float width = sprite->size().x;
    sprite->SetSize({width, entry.tubeHeight - sprite->transform().localPosition().y});
  }
  // The link goes into the entry first, so the entry assigned to the save point on the next line
  // already holds it.
  entry.savePoint = savePoint;
  savePoint->checkpoint = entry;
}

void LevelManager::spawnExit(Checkpoint& entry) {
  // Worlds count from 1, so world 2 takes levelExits[1]. The range test below comes before the
  // element is read, which keeps the 0 of a text that is no number from reaching element -1.
  const int world = parseWorld(worldAndLevel.first);
  // Scenes without a world number, or beyond the authored exits, have no exit to spawn.
  if (world < 1 || world > static_cast<int>(levelExits.size()) || !levelExits[world - 1].valid()) {
    engine::Log::Error("[LevelManager] has no level exit template for world " + worldAndLevel.first +
                           "; no exit at checkpoint " + std::to_string(entry.index),
                       this);
    return;
  }
  // Unlike a tube, the exit keeps its template's collider and sprite size; the trigger and
  // tubeHeight of the last entry are not applied here.
  engine::GameObject* exit = engine::World::Instantiate(
      levelExits[world - 1], engine::Vector3{entry.position.x, entry.position.y, 0.0f}, 0.0f, &gameObject());
  if (!exit) return;
  exit->name = "EXIT" + std::to_string(entry.index);
  auto* savePoint = exit->GetComponent<SavePoint>();
  if (!savePoint) {
    engine::Log::Error(
        "[LevelManager] level exit template " + levelExits[world - 1].path() + " has no SavePoint", this);
    return;
  }
  entry.savePoint = savePoint;
  savePoint->checkpoint = entry;
}

void LevelManager::Start() {
  if (engine::CameraRig* rig = engine::CameraRig::Find()) {
    cameraManager = rig->gameObject().GetComponent<CameraManager>();
  }

  GameManager* manager = GameManager::instance.get();
  Hero* hero = manager ? manager->hero.get() : nullptr;
  const std::shared_ptr<Skin> skin = hero ? hero->CurrentSkin() : nullptr;
  // Has to be set before prepareRobots, which reads it. Without a manager, a hero or a skin the
  // level is played in normal mode.
  hardMode_ = skin && skin->ID == DefinedSkins::ID::BotOfGold;

  prepareRobots();

  // With 5 checkpoints, tubes 1 to 3 are switched off. An entry whose tube could not be spawned
  // has no save point and is passed over.
  if (hardMode_) {
    // Only the start and the exit stay.
    for (int i = 1; i + 1 < static_cast<int>(Checkpoints.size()); ++i) {
      if (SavePoint* tube = Checkpoints[i].savePoint.get()) tube->gameObject().SetActive(false);
    }
  }
}

void LevelManager::prepareRobots() {
  GameManager* manager = GameManager::instance.get();
  // A wrong count is only reported, and only in a level; the loop below works with however many
  // robots the list has.
  if (manager && manager->GameState == GameState::InLevel &&
      static_cast<int>(Robots.size()) != k_RobotCount) {
    engine::Log::Error("<b>[Level Manager]</b> has <b>" + std::to_string(Robots.size()) +
                           "</b> collectable robots defined. It is suppose to have 8.",
                       this);
  }
  Hero* hero = manager ? manager->hero.get() : nullptr;
  const std::shared_ptr<Skin> skin = hero ? hero->CurrentSkin() : nullptr;
  const auto botSkin = skin ? skin->BatteryBotSkin : DefinedSkins::BatteryBotSkins::Normal;
  for (int i = 0; i < static_cast<int>(Robots.size()); ++i) {
    CollectableRobot* bot = Robots[i].get();
    if (!bot) {
      engine::Log::Error("<b>[Level Manager] is missing a robot</b>, thats an error.", this);
      continue;
    }
    // A missing robot still uses up its position: with element 2 empty, the next robot is still
    // number 3, so the numbers kept in RobotIDs go on matching.
    bot->INDEX = i;
    bot->SetSkin(botSkin);
    // In hard mode no robot is marked as collected, even when RobotIDs lists it, so all of them
    // are there to be picked up again.
    if (manager && !hardMode_ &&
        std::find(manager->RobotIDs.begin(), manager->RobotIDs.end(), i) != manager->RobotIDs.end()) {
      bot->SetAlreadyCollected();
    }
  }
}

int LevelManager::GetCheckpointIndex() const {
  GameManager* manager = GameManager::instance.get();
  // Progress recorded in another scene does not count here, so a level entered afresh begins at
  // its start.
  if (!manager || !manager->CHECKPOINT_STATS || manager->CHECKPOINT_STATS->SCENE_ID != activeSceneIndex())
    return 0;
  const int index = manager->CHECKPOINT_INDEX;
  const int last = static_cast<int>(Checkpoints.size()) - 1;
  // The exit is no place to respawn: with 5 checkpoints last is 4, so 3 is returned as it is,
  // while 4, or the -1 for none, gives 0.
  if (index == -1 || index >= last) return 0;
  return index;
}

engine::Vector3 LevelManager::GetCheckpointPosition(int index) {
  GameManager* manager = GameManager::instance.get();
  if (manager && manager->GameState == GameState::InHub) {
    // In the hub a stored return point wins over the index that was passed in. Without one, the
    // hub goes on to the checkpoint list like a level.
    GameSaveData* save = manager->GameData();
    if (save && save->HUB_DATA.LAST_POS) {
      const engine::Vector3 back = static_cast<engine::Vector3>(*save->HUB_DATA.LAST_POS);
      // The edges count as inside. A stored point beyond them, such as x 80, gives the default
      // vector and does not fall back to a checkpoint.
      if (back.x >= k_HubMinX && back.x <= k_HubMaxX && back.y >= k_HubMinY && back.y <= k_HubMaxY)
        return back;
      return {};
    }
  }
  if (index == -1) index = GetCheckpointIndex();
  // An empty list ends up here too, since index 0 is then already past its end.
  if (index < 0 || index >= static_cast<int>(Checkpoints.size())) {
    engine::Log::Error("[LevelManager] has no checkpoint " + std::to_string(index) + " (" +
                           std::to_string(Checkpoints.size()) +
                           " defined); the hero starts at the level manager",
                       this);
    return transform().position();
  }
  const Checkpoint& entry = Checkpoints[index];
  // Asking for a position also lights the tube there. Checkpoint 0 has no tube, so there is no
  // sign to light.
  if (index != 0) {
    if (SavePoint* tube = entry.savePoint.get()) tube->SetSign(true);
  }
  return {entry.position.x, entry.position.y, 0.0f};
}

void LevelManager::SetCheckpointData(int checkpointIndex) {
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    engine::Log::Error(
        "[LevelManager] cannot record checkpoint " + std::to_string(checkpointIndex) + ": no game manager",
        this);
    return;
  }
  const int scene = activeSceneIndex();
  // The first checkpoint of a run creates the record; later ones overwrite it in place, scene id
  // included, because GetCheckpointIndex compares that id with the active scene.
  if (!manager->CHECKPOINT_STATS) manager->CHECKPOINT_STATS.emplace(scene);
  LevelSaveData& stats = *manager->CHECKPOINT_STATS;
  stats.TIME = manager->LevelTime;
  stats.DEATHS = manager->DeathCount;
  stats.GRAPPLES = manager->GrappleCount;
  stats.ROBOT_IDS = manager->RobotIDs;
  stats.SCENE_ID = scene;
  // The index is kept beside the record, not in it, and GetCheckpointIndex needs both to be up to
  // date.
  manager->CHECKPOINT_INDEX = checkpointIndex;
}

void LevelManager::DoLevelExit(SavePoint& exit) {
  GameManager* manager = GameManager::instance.get();
  Hero* hero = manager ? manager->hero.get() : nullptr;
  if (hero) hero->Celebrate(true);

  engine::CameraRig* rig = nullptr;
  if (CameraManager* framing = cameraManager.get()) {
    framing->SetEnabled(false);
    framing->SetForwardFocusEnabled(false);
    rig = framing->rig();
  }
  // The framing extension's own rig is preferred; the search covers a missing extension as well as
  // one that has no rig.
  if (!rig) rig = engine::CameraRig::Find();
  if (rig && !cameraManager) {
    // A rig without the framing extension: its forward focus stops holding the lead all the same.
    if (auto* focus = rig->gameObject().GetComponent<engine::ForwardFocus>()) focus->maintainInfluenceOnStop = false;
  }
  if (rig) {
    rig->Zoom(k_ExitZoom, k_ExitZoomSeconds, engine::Ease::InOutSine);
  }

  if (hero) engine::Tweens::Move(hero->transform(), exit.transform().position(), k_ExitMoveSeconds);

  // Saves now, before the delayed load, and counts on the exit having recorded the run.
  if (manager) manager->SaveGameData();
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopAmbient("");

  Invoke("loadNextLevel", k_NextLevelDelaySeconds, [this] { loadNextLevel(); });
}

void LevelManager::loadNextLevel() {
  // Looked up again, as this runs a second after the exit began and the manager may be gone by
  // then.
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  manager->LoadLevel(manager->levelCompleteScene, k_LevelCompleteTransitionSeconds);
}
