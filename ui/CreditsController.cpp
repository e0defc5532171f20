/*
 * Plays the credits as several timelines that Start launches together: the scroll with its closing
 * panel, the walking hero, the drone and the lines of rescued bots. Start first reads the save
 * into two lists, the grid slots to light up and the figures that walk. Update then lights the
 * slots one at a time, while each line that finishes a pass takes the next level from a counter
 * shared by all lines. The show sequence decides when the credits end, by resetting the game and
 * disabling this component.
 */
#include "ui/CreditsController.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/audio/StopMode.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Text.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/MusicTrigger.h"
#include "flow/Skin.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Model/SaveIdNames.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"
#include "level/CreditsBot.h"
#include "level/Props/Hazards/Drone.h"
#include "ui/HeroFigure.h"

ENGINE_REGISTER_COMPONENT(CreditsController);

namespace {

constexpr float k_HeroEdgeMargin = 4.0f;
constexpr float k_HeroLegSeconds = 18.0f;
// The last leg covers the same distance in half the time, so the hero crosses at double speed. The
// whole walk lasts 4 * 18 + 9 = 81 seconds.
constexpr float k_HeroLastLegSeconds = 9.0f;
constexpr float k_HeroScale = 2.0f;
constexpr float k_DroneMargin = 6.0f;
constexpr float k_DroneDelaySeconds = 70.0f;
// With the 70 second delay the drone crosses from second 70 to second 80, overlapping the hero's
// fast last leg, which runs from 72 to 81.
constexpr float k_DroneFlightSeconds = 10.0f;
constexpr float k_LineStartMargin = 4.0f;
// Figures trail behind their line's holder by up to BOTS_PER_LEVEL * k_BotSpacing + 1 units. This
// margin must stay larger than that, or the last figures would vanish in full view when the line
// restarts.
constexpr float k_LineEndMargin = 45.0f;
constexpr float k_BotSpacing = 5.0f;
constexpr int k_BotSortingBase = 4;
constexpr int k_SlotsPerBox = Constants::LEVELS_PER_WORLD * Constants::BOTS_PER_LEVEL;

struct View {
  engine::Vector3 bottomLeft;
  engine::Vector3 topRight;
};

// The main camera's view at depth 0; none without a camera.
bool mainView(View& view) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  view.bottomLeft = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
  view.topRight = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
  return true;
}

// Bot ids count from 0 within their level, matching the loops in fillGrid and placeLine.
bool holdsBot(const LevelSaveData& record, int bot) {
  for (int id : record.ROBOT_IDS) {
    if (id == bot) return true;
  }
  return false;
}

// The save's record of the level, or an empty one (a level never played, or no save at all).
LevelSaveData recordOf(const GameSaveData* save, int world, int level) {
  return save ? GameDataExtensionMethods::TryGetLevelRecord(*save, world, level) : LevelSaveData(-1);
}

// Null when there is no manager or when it has no game data. refillLine asks again on each pass,
// so no pointer to the save is kept between passes.
GameSaveData* currentSave() {
  GameManager* manager = GameManager::instance.get();
  return manager ? manager->GameData() : nullptr;
}

}  // namespace

void CreditsController::Fields(engine::FieldIO& io) {
  io.Field("botTemplate", botTemplate);
  io.Field("botIconOn", botIconOn);
  io.Field("heroRenderer", heroRenderer);
  io.Field("scanitMekra", scanitMekra);
  io.Field("mekraSkinHoverEffect", mekraSkinHoverEffect);
  io.Field("scrollingContainer", scrollingContainer);
  io.Field("botLines", botLines);
  io.Field("worldBoxes", worldBoxes);
  io.Field("thankYouCanvasGroup", thankYouCanvasGroup);
  io.Field("botCountText", botCountText);
  io.Field("deathsCountText", deathsCountText);
  io.Field("openParticles", openParticles);
}

std::string CreditsController::BotCountText(int count) {
  // The count is padded to three digits, so 7 shows as "007" and the text keeps its width as it
  // climbs. Two ints of at most 11 characters, the separator and the terminator need 26 bytes,
  // which fits.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%03d / %d", count, Constants::TOTAL_BOTS);
  return buffer;
}

void CreditsController::Start() {
  musicTrigger = GetComponent<MusicTrigger>();
  // runShow fades the panel from its current alpha to 1, so it has to start transparent for the
  // fade to be seen.
  if (engine::CanvasGroup* panel = thankYouCanvasGroup.get()) panel->alpha = 0.0f;

  // A debug start can reach the credits without a save: the show then runs with no bots and no
  // deaths rather than reading a save that is not there.
  const GameSaveData* save = currentSave();
  if (!save) engine::Log::Warning("[CreditsController] no save is loaded; the credits show no bots", this);
  // Both lists are filled before any motion starts, because Update walks collectedBots and the
  // line tweens refill through walkingBots.
  fillGrid(save);
  makeWalkingBots(save);

  if (engine::Text* count = botCountText.get()) count->SetText(BotCountText(0));
  if (engine::Text* deaths = deathsCountText.get()) {
    deaths->SetText(std::to_string(save ? GameDataExtensionMethods::GetTotalDeaths(*save) : 0));
  }

  dressHero();
  walkHero();
  flyDrone();
  runShow();
  moveLines();
}

// Collects the images of rescued bots without changing them. The order of world, level and bot
// here is the order in which Update later reveals them.
void CreditsController::fillGrid(const GameSaveData* save) {
  collectedBots.clear();
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    const std::size_t boxIndex = static_cast<std::size_t>(world - 1);
    engine::GameObject* box = boxIndex < worldBoxes.size() ? worldBoxes[boxIndex].get() : nullptr;
    if (!box) {
      engine::Log::Error("[CreditsController] has no grid box for world " + std::to_string(world), this);
      // A missing box costs only its own world; its bots are left out of the reveal and therefore
      // out of the final count.
      continue;
    }
    const auto& slots = box->transform().children();
    if (static_cast<int>(slots.size()) < k_SlotsPerBox) {
      engine::Log::Error("[CreditsController] the grid box of world " + std::to_string(world) + " holds " +
                             std::to_string(slots.size()) + " slots, not " + std::to_string(k_SlotsPerBox),
                         this);
    }
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      const LevelSaveData record = recordOf(save, world, level);
      for (int bot = 0; bot < Constants::BOTS_PER_LEVEL; ++bot) {
        if (!holdsBot(record, bot)) continue;
        // Slots run level by level: level 1 takes the first BOTS_PER_LEVEL children, and bot 1 of
        // level 3 sits at 2 * BOTS_PER_LEVEL + 1. The order of the box's children must follow
        // this.
        const std::size_t slot = static_cast<std::size_t>((level - 1) * Constants::BOTS_PER_LEVEL + bot);
        if (slot >= slots.size()) continue;
        if (engine::Image* image = slots[slot]->gameObject().GetComponent<engine::Image>()) {
          collectedBots.emplace_back(image);
        }
      }
    }
  }
}

// Creates one reusable set of figures per line; later passes only show, hide and move them through
// placeLine.
void CreditsController::makeWalkingBots(const GameSaveData* save) {
  walkingBots.clear();
  botLineLvlCtr = 0;
  if (botLines.size() < static_cast<std::size_t>(k_LineCount)) {
    engine::Log::Error("[CreditsController] needs " + std::to_string(k_LineCount) + " bot lines, has " +
                           std::to_string(botLines.size()),
                       this);
  }
  for (int line = 0; line < k_LineCount; ++line) {
    engine::GameObject* holder =
        static_cast<std::size_t>(line) < botLines.size() ? botLines[static_cast<std::size_t>(line)].get() : nullptr;
    for (int bot = 0; bot < Constants::BOTS_PER_LEVEL; ++bot) {
      CreditsBot* figure = nullptr;
      if (holder && botTemplate.valid()) {
        engine::GameObject* made =
            engine::World::Instantiate(botTemplate, holder->transform().position(), 0.0f, holder);
        figure = made ? made->GetComponent<CreditsBot>() : nullptr;
        if (made && !figure) {
          engine::Log::Error("[CreditsController] the bot template has no CreditsBot", this);
          engine::World::Destroy(made);
        }
      }
      // An entry is added even when no figure could be made, since placeLine finds figures by line
      // * BOTS_PER_LEVEL + bot and a skipped entry would shift all later ones.
      walkingBots.emplace_back(figure);
      // Bot 0 gets order 4, bot 1 gets 5 and so on, so figures within a line never tie.
      if (figure && figure->sortingGroup) figure->sortingGroup->SetSortingOrder(bot + k_BotSortingBase);
    }
    placeLine(save, line, 1, line + 1);
    // After the loop the counter equals k_LineCount, so the first refill continues with the level
    // after those placed here.
    ++botLineLvlCtr;
  }
}

// Shows the figures of the bots rescued in the given level and hides the rest. A hidden bot leaves
// its gap, as the others keep the places their own index gives them.
void CreditsController::placeLine(const GameSaveData* save, int line, int world, int level) {
  const LevelSaveData record = recordOf(save, world, level);
  std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
  for (int bot = 0; bot < Constants::BOTS_PER_LEVEL; ++bot) {
    const std::size_t index = static_cast<std::size_t>(line * Constants::BOTS_PER_LEVEL + bot);
    CreditsBot* figure = index < walkingBots.size() ? walkingBots[index].get() : nullptr;
    if (!figure) continue;
    const bool rescued = holdsBot(record, bot);
    figure->gameObject().SetActive(rescued);
    if (!rescued) continue;
    figure->PlayRandomCelebrateAnim();
    // The figures are children of their line, so the line's height and depth are theirs.
    const float offset = static_cast<float>(bot + 1) * k_BotSpacing + jitter(random_);
    // Negative x puts the figures behind the holder, which moves right. Bot 0 lands 4 to 6 units
    // back and bot 1 9 to 11, so the jitter never brings neighbours closer than 3 units.
    figure->transform().SetLocalPosition({-offset, 0.0f, 0.0f});
  }
}

// Lines draw from one counter in the order they finish, so no level is handed out twice. The
// counter is zero-based: a value of LEVELS_PER_WORLD gives world 2, level 1.
void CreditsController::refillLine(int line) {
  const int counter = botLineLvlCtr++;
  const int world = counter / Constants::LEVELS_PER_WORLD + 1;
  const int level = counter % Constants::LEVELS_PER_WORLD + 1;
  placeLine(currentSave(), line, world, level);
}

void CreditsController::dressHero() {
  const DefinedSkins::ID id = HeroFigure::Dress(heroRenderer.get());
  // Set in both cases, so the effect is also turned off for every other skin.
  if (engine::GameObject* effect = mekraSkinHoverEffect.get()) effect->SetActive(id == DefinedSkins::ID::TwinItMekra);
}

void CreditsController::walkHero() {
  engine::SkeletonAnimation* figure = heroRenderer.get();
  View view;
  if (!figure || !mainView(view)) return;
  const float left = view.bottomLeft.x - k_HeroEdgeMargin;
  const float right = view.topRight.x + k_HeroEdgeMargin;
  engine::Transform& body = figure->transform();
  body.SetPosition({left, view.bottomLeft.y, 0.0f});
  // The turns run long after this method returns, so they hold a Ref and do nothing once the
  // figure is gone.
  engine::Ref<engine::SkeletonAnimation> walker(figure);
  auto face = [walker](float scaleX) {
    return [walker, scaleX] {
      if (engine::SkeletonAnimation* f = walker.get()) {
        engine::Vector3 scale = f->transform().localScale();
        scale.x = scaleX;
        f->transform().SetLocalScale(scale);
      }
    };
  };
  auto leg = [&body](float to, float seconds) {
    return engine::Tweens::MoveX(body, to, seconds).SetEase(engine::Ease::Linear);
  };
  heroWalk_.Kill();
  heroWalk_ = engine::Tweens::NewSequence();
  heroWalk_.SetOwner(*this);
  // The first leg has no turn before it and uses the scale the figure already has. Each later turn
  // happens k_HeroEdgeMargin units outside the view, which hides the flip.
  heroWalk_.Append(leg(right, k_HeroLegSeconds));
  heroWalk_.AppendCallback(face(-k_HeroScale));
  heroWalk_.Append(leg(left, k_HeroLegSeconds));
  heroWalk_.AppendCallback(face(k_HeroScale));
  heroWalk_.Append(leg(right, k_HeroLegSeconds));
  heroWalk_.AppendCallback(face(-k_HeroScale));
  heroWalk_.Append(leg(left, k_HeroLegSeconds));
  heroWalk_.AppendCallback(face(k_HeroScale));
  heroWalk_.Append(leg(right, k_HeroLastLegSeconds));
}

void CreditsController::flyDrone() {
  Drone* drone = scanitMekra.get();
  View view;
  if (!drone || !mainView(view)) return;
  engine::Transform& body = drone->transform();
  // The drone is moved out of view at once and waits there through the delay, keeping its own
  // depth.
  body.SetPosition({view.bottomLeft.x - k_DroneMargin, view.bottomLeft.y, body.position().z});
  engine::Tweens::MoveX(body, view.topRight.x + k_DroneMargin, k_DroneFlightSeconds)
      .SetEase(engine::Ease::Linear)
      .SetDelay(k_DroneDelaySeconds)
      .SetOwner(*this);
}

// Chains scroll, music change, panel fade, hold and endShow. Steps whose object is missing are
// replaced by an interval of equal length, so the end comes at the same time.
void CreditsController::runShow() {
  show_.Kill();
  show_ = engine::Tweens::NewSequence();
  show_.SetOwner(*this);
  if (engine::RectTransform* container = scrollingContainer.get()) {
    engine::Ref<engine::RectTransform> target(container);
    // Scrolls from the container's placed height to 0. The start position therefore sets the
    // speed, while the duration stays SCROLL_TIME.
    show_.Append(engine::Tweens::To([target] { return target ? target->anchoredPosition.y : 0.0f; },
                                    [target](float y) {
                                      if (engine::RectTransform* rect = target.get()) rect->anchoredPosition.y = y;
                                    },
                                    0.0f, SCROLL_TIME)
                     .SetEase(engine::Ease::Linear)
                     .SetOwner(*container));
  } else {
    engine::Log::Error("[CreditsController] has no scrolling container; the credits wait out their time", this);
    show_.AppendInterval(SCROLL_TIME);
  }
  engine::Ref<CreditsController> self(this);
  show_.AppendCallback([self] {
    if (self && self->musicTrigger) self->musicTrigger->IncrementMusicLoop();
  });
  if (engine::CanvasGroup* panel = thankYouCanvasGroup.get()) {
    engine::Ref<engine::CanvasGroup> target(panel);
    show_.Append(engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                                    [target](float a) {
                                      if (engine::CanvasGroup* group = target.get()) group->alpha = a;
                                    },
                                    1.0f, k_ThankYouFadeSeconds)
                     .SetOwner(*panel));
  } else {
    show_.AppendInterval(k_ThankYouFadeSeconds);
  }
  show_.AppendInterval(THANK_YOU_TIME);
  show_.AppendCallback([self] {
    if (self) self->endShow();
  });
}

void CreditsController::endShow() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopMusic("", engine::StopMode::AllowFadeOut);
  if (GameManager* manager = GameManager::instance.get()) manager->Reset(k_ResetFadeSeconds);
  // Disabling the component stops Update, so no further slots are revealed.
  SetEnabled(false);
}

void CreditsController::moveLines() {
  View view;
  // Without a camera the lines stay where they are and are never refilled.
  if (!mainView(view)) return;
  const engine::Vector3 start{view.bottomLeft.x - k_LineStartMargin, view.bottomLeft.y, 0.0f};
  const float end = view.topRight.x + k_LineEndMargin;
  engine::Ref<CreditsController> self(this);
  // The k_LineCount bound also keeps the index within the start delays, however many lines the
  // scene supplies.
  for (int line = 0; line < k_LineCount && static_cast<std::size_t>(line) < botLines.size(); ++line) {
    engine::GameObject* holder = botLines[static_cast<std::size_t>(line)].get();
    if (!holder) continue;
    holder->transform().SetPosition({start.x, start.y, holder->transform().position().z});
    engine::Tweens::MoveX(holder->transform(), end, k_LinePassSeconds)
        .SetEase(engine::Ease::Linear)
        .SetDelay(k_LineStartDelays[line])
        .SetLoops(k_LinePasses, engine::LoopType::Restart)
        .OnStepComplete([self, line] {
          if (self) self->refillLine(line);
        })
        .SetOwner(*this);
  }
}

void CreditsController::Update() {
  if (botRevealTimer > 0.0f) botRevealTimer -= engine::Time::deltaTime();
  // At most one slot is revealed per frame, even after a long one, because the timer is reset
  // afterwards instead of carrying over the excess.
  if (botRevealTimer <= 0.0f && botRevealIndex < static_cast<int>(collectedBots.size())) revealNextBot();
}

void CreditsController::revealNextBot() {
  engine::Image* slot = collectedBots[static_cast<std::size_t>(botRevealIndex)].get();
  if (slot) {
    slot->sprite = botIconOn;
    slot->color = Constants::ColorBotGreen;
    engine::ParticleSystem* particles = openParticles.get();
    const engine::Camera* camera = engine::Camera::main();
    auto* rect = slot->GetComponent<engine::RectTransform>();
    if (particles && camera && rect) {
      // The slot's centre in screen pixels (y down), then in the world at the particles' depth.
      const engine::Vector2 screen = engine::UISystem::LocalToScreen(*rect, rect->rect().center());
      // The lower bound of 1 avoids a division by zero when the window has no size.
      const float w = static_cast<float>(std::max(1, engine::Screen::width()));
      const float h = static_cast<float>(std::max(1, engine::Screen::height()));
      // Viewport y runs upward, hence the flip: on a 1920 by 1080 screen, pixel (480, 270) becomes
      // (0.25, 0.75).
      engine::Vector3 at = camera->ViewportToWorldPoint({screen.x / w, 1.0f - screen.y / h, 0.0f});
      at.z = particles->transform().position().z;
      particles->transform().SetPosition(at);
      particles->Play();
    }
  }
  // The index advances even if the slot's image is gone; otherwise the reveal would stick at that
  // entry.
  ++botRevealIndex;
  if (engine::Text* count = botCountText.get()) count->SetText(BotCountText(botRevealIndex));
  botRevealTimer = TIME_BETWEEN_BOTS;
}

void CreditsController::OnDestroy() {
  // Only these two sequences are held as members; the drone and line tweens were given this
  // component as their owner instead.
  show_.Kill();
  heroWalk_.Kill();
}
