/*
 * Runs the player character from input to death and back. Awake finds the hook and starts the
 * arrow pulses, Start subscribes to the save and health events, and Initialize puts on the saved
 * skin. ReadInput fills inputData; UpdateBehaviour lets the base class act first, then checks
 * touch and edges and applies free flight. OnDeath switches off the line, trail, hips and attack
 * receiver, which Reset switches on again. Handles to other objects are tested before use, because
 * their targets can disappear while the hero lives on.
 */
#include "hero/Hero.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/tween/Tweens.h"
#include "flow/ControllerRumbler.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Model/SaveIdNames.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Attributes/Health.h"
#include "hero/GrappleHook.h"
#include "hero/IDetectGround.h"
#include "hero/States/AState.h"
#include "hero/States/StateMachine.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Hero, Character);

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float k_GrapplePointHeight = 2.0f;
constexpr float k_EdgeAngleLimit = 80.0f;
constexpr float k_EdgeMix = 0.2f;
constexpr float k_FaceAimMix = 0.1f;
constexpr float k_CelebrateMix = 0.5f;
constexpr float k_NoClipSpeed = 20.0f;
constexpr float k_NoClipFastSpeed = 60.0f;
constexpr float k_PoseDegrees = 6.0f;
constexpr float k_PosesPerSecond = 30.0f;
constexpr Vector3 k_ArrowPunch{0.08f, 0.08f, 0.0f};
constexpr float k_ArrowPunchDuration = 0.5f;
constexpr const char* k_NoClipAnimation = "Rise";
constexpr const char* k_RisingState = "Rising";
constexpr const char* k_DeathShake = "SmallShake";
constexpr const char* k_DeathRumble = "HeroDeathRumble";

bool IsZeroAim(Vector2 aim) { return aim.sqrMagnitude() < 1e-10f; }

// Too short a vector gives exact zero instead of a division by almost nothing, so callers can
// compare the result with Vector2{}.
Vector2 NormalizedOrZero(Vector2 v) {
  const float length = v.magnitude();
  return length > engine::Mathf::NORMALIZE_EPSILON ? v * (1.0f / length) : Vector2{};
}

// Takes the first listener in component order and passes over components already marked for
// destruction. The handle pairs the component with its interface pointer, since IDetectGround
// itself is not an engine object.
engine::Ref<IDetectGround> FindTouchListener(engine::GameObject& object) {
  for (const auto& component : object.components()) {
    if (component->destroyRequested()) continue;
    if (auto* listener = dynamic_cast<IDetectGround*>(component.get())) {
      return engine::Ref<IDetectGround>(component.get(), listener);
    }
  }
  return {};
}

}  // namespace

void Hero::Fields(engine::FieldIO& io) {
  Character::Fields(io);
  io.Field("aimer", aimer);
  io.Field("launchArrow", launchArrow);
  io.Field("hipsFollower", hipsFollower);
  io.Field("deathParticlesAsset", deathParticlesAsset);
  io.Field("celebrateAnim", celebrateAnim);
  io.Field("atEdgeAnimation", atEdgeAnimation);
}

// Rounds down to a whole pose: 95 degrees is pose 15, at 15 / 30 = 0.5 s, and so is 90. A negative
// angle gives a negative time, so pass 0 or more.
float Hero::AimPoseTime(float degrees) { return std::floor(degrees / k_PoseDegrees) / k_PosesPerSecond; }

void Hero::Awake() {
  Character::Awake();
  engine::World::DontDestroyOnLoad(&gameObject());
  grappleHook = GetComponentInChildren<GrappleHook>(true);
  if (GrappleHook* hook = grappleHook.get()) hook->hero = this;
  if (const GameManager* manager = GameManager::instance.get(); manager && manager->definedSkins) {
    currentSkin_ = manager->definedSkins->DefaultSkin;
  }
  if (engine::GameObject* a = aimer.get())
    aimerSprite = a->GetComponentInChildren<engine::SpriteRenderer>(true);
  if (engine::SpriteRenderer* sprite = aimerSprite.get()) {
    engine::Tweens::PunchScale(sprite->transform(), k_ArrowPunch, k_ArrowPunchDuration, 1, 1.0f).SetLoops(-1);
  }
  if (engine::GameObject* arrow = launchArrow.get()) {
    engine::Tweens::PunchScale(arrow->transform(), k_ArrowPunch, k_ArrowPunchDuration, 1, 1.0f).SetLoops(-1);
  }
}

void Hero::Start() {
  if (GameManager* manager = GameManager::instance.get()) {
    inputPlayer = manager->InputPlayer;
    // The callback holds a handle instead of this, so an event raised after the hero is gone does
    // nothing.
    engine::Ref<Hero> self(this);
    saveLoadedSubscription_ = manager->SaveManager.OnSaveLoaded.Subscribe([self] {
      if (Hero* hero = self.get()) hero->onSaveLoaded();
    });
    // Remembers which manager was subscribed to, so that OnDestroy unsubscribes there and not from
    // whatever instance is current by then.
    saveLoadedManager_ = manager;
  }
  if (Health* h = health.get()) {
    engine::Ref<Hero> self(this);
    deathSubscription_ = h->OnDeath.Subscribe([self] {
      if (Hero* hero = self.get()) hero->OnDeath();
    });
    deathSubscribed_ = true;
  }
}

void Hero::OnDestroy() {
  // The flag tells whether Start really subscribed; the id alone cannot, as it starts out as 0.
  if (Health* h = health.get(); h && deathSubscribed_) h->OnDeath.Unsubscribe(deathSubscription_);
  deathSubscribed_ = false;
  if (GameManager* manager = saveLoadedManager_.get())
    manager->SaveManager.OnSaveLoaded.Unsubscribe(saveLoadedSubscription_);
  saveLoadedManager_ = nullptr;
}

void Hero::Initialize(engine::CharacterActor& actor) {
  Character::Initialize(actor);
  if (engine::GameObject* arrow = launchArrow.get()) {
    const Vector2 p = GetStaticGrapplePoint();
    arrow->transform().SetPosition({p.x, p.y, arrow->transform().position().z});
  }
  applySavedSkin();
}

void Hero::UpdateBehaviour(float dt) {
  // Paused: nothing of the hero runs.
  if (engine::Time::timeScale() <= 0.0f) return;
  Character::UpdateBehaviour(dt);
  if (comboCount > 0 && IsGrounded()) comboCount = 0;
  checkTouch();
  checkEdge();
  // Comes after the base update so that it replaces any velocity set there. A full push right
  // gives (20, 0), or (60, 0) while the hook button is held.
  if (noClipMode_) {
    const float speed = inputData.HoldNormalAttack ? k_NoClipFastSpeed : k_NoClipSpeed;
    velocity = inputData.moveAxis * speed;
  }
}

void Hero::ReadInput() {
  const Health* h = health.get();
  if (!inputPlayer || (h && h->currentHealth() <= 0) || engine::Time::timeScale() <= 0.0f) return;
  inputData.SetInputData(*inputPlayer);
  // The mouse direction is written after SetInputData has applied the disables, so the AIMX flag
  // has to be tested here.
  if (!InputData::isUsingMouse() || !inputData.IsInputEnabled(InputData::INPUT_TYPE_AIMX))
    return;
  engine::Camera* camera = engine::Camera::main();
  engine::InputSystem* input = engine::InputSystem::Get();
  if (!camera || !input) return;
  const engine::CameraRig* rig = engine::CameraRig::Find();
  // The depth is the distance from the camera to the z = 0 plane: a rig at z = -10 gives 10.
  const float depth = rig ? -rig->transform().position().z : -camera->transform().position().z;
  // The mouse reports window pixels from the top; the camera counts from the bottom.
  const float screenY = static_cast<float>(engine::Screen::height()) - input->mouse().y();
  const Vector3 world = camera->ScreenToWorldPoint({input->mouse().x(), screenY, depth});
  const Vector2 toMouse = Vector2{world.x, world.y} - GetStaticGrapplePoint();
  inputData.aimAxis = NormalizedOrZero(toMouse);
}

Vector2 Hero::GetStaticGrapplePoint() const {
  const engine::CharacterActor* actor = controller();
  const Vector2 up = actor ? actor->up() : Vector2{0.0f, 1.0f};
  return GetCenter() + up * k_GrapplePointHeight;
}

// Differs from the static point once the skeleton tilts: with the centre at (3, 1) and the
// skeleton's up at (1, 0) it is (5, 1), while an upright actor's static point is (3, 3).
Vector2 Hero::GetRotatedGrapplePoint() const {
  const engine::SkeletonAnimation* s = skeleton.get();
  const Vector2 up = s ? s->transform().up() : Vector2{0.0f, 1.0f};
  return GetCenter() + up * k_GrapplePointHeight;
}

void Hero::SetAimerPosition(Vector2 aim) {
  engine::SpriteRenderer* sprite = aimerSprite.get();
  engine::GameObject* arrow = aimer.get();
  aim = NormalizedOrZero(aim);
  if (aim == Vector2{}) {
    if (sprite) sprite->SetEnabled(false);
    return;
  }
  if (arrow) {
    // The rotation alone points the arrow along the aim; it takes the body's size but not its
    // mirroring, which would turn it backwards whenever the hero faces left.
    arrow->transform().SetLocalRotation(BasicUtils::GetVectorAngle(aim, true));
    if (const engine::SkeletonAnimation* s = skeleton.get()) {
      const engine::Vector3 body = s->transform().localScale();
      arrow->transform().SetLocalScale({std::fabs(body.x), std::fabs(body.y), body.z});
    }
  }
  if (sprite) sprite->SetEnabled(true);
}

void Hero::SetFaceAim(Vector2 aim) {
  engine::AnimationState* state = animationState();
  if (!state) return;
  if (IsZeroAim(aim)) {
    // Once the face is back from its aim, emptying the track again would change nothing.
    if (!state->IsTrackAtRest(FACE_AIM_TRACK)) state->SetEmptyAnimation(FACE_AIM_TRACK, k_FaceAimMix);
    return;
  }
  const float r = BasicUtils::NormalizeRotation(BasicUtils::GetVectorAngle(aim, isFacingRight));
  // The animation serves as a table of poses: a time scale of 0 stops it from playing and
  // trackTime picks the pose. An angle of 45 degrees is pose 7, shown at 7 / 30 = 0.233 s.
  if (auto entry = state->SetAnimation(FACE_AIM_TRACK, "Aim_Face", false)) {
    entry->timeScale = 0.0f;
    entry->trackTime = AimPoseTime(r);
  }
}

void Hero::ShowAim(Vector2 aim, bool faceToo) {
  SetAimerPosition(aim);
  if (faceToo) SetFaceAim(aim);
}

// Takes the hero out of play: input maps, state machine and gravity go off and the velocity is
// cleared, so it stays in place while the animation plays. None of this ends with the animation; a
// later call has to turn it back on.
void Hero::Celebrate(bool loop) {
  if (inputPlayer) inputPlayer->SetAllMapsEnabled(false);
  stopHook();
  if (Health* h = health.get()) h->invincible = true;
  ResetVelocity();
  if (StateMachine* machine = stateMachine.get()) {
    machine->Reset();
    machine->SetEnabled(false);
  }
  SetGravityEnabled(false);
  SetAimerPosition({});
  SetFaceAim({});
  if (engine::AnimationState* state = animationState()) {
    state->SetEmptyAnimation(BODY_TRACK, k_CelebrateMix);
    state->SetAnimation(CELEBRATE_TRACK, celebrateAnim, loop);
    // A single celebration queues its own way out over 0.5 s; a looping one keeps the track until
    // Reset empties it.
    if (!loop) state->AddEmptyAnimation(CELEBRATE_TRACK, k_CelebrateMix, 0.0f);
  }
}

// Walks the chain from its end past followers that no longer exist: with the first alive and the
// second gone, the new bot follows the first. The bot is added after the search, so it is not told
// to follow itself, provided it is not in the list already.
engine::Ref<engine::GameObject> Hero::PickupRobot(IHeroFollower& bot) {
  engine::Ref<engine::GameObject> follow(&gameObject());
  for (auto it = followingRobots.rbegin(); it != followingRobots.rend(); ++it) {
    if (IHeroFollower* last = it->get()) {
      follow = engine::Ref<engine::GameObject>(&last->FollowerComponent().gameObject());
      break;
    }
  }
  followingRobots.emplace_back(bot);
  return follow;
}

void Hero::TeleportToPosition(Vector3 position) {
  Character::TeleportToPosition(position);
  // Cleared after the move; otherwise the trail would draw a streak from the old place to the new
  // one.
  if (engine::TrailRenderer* t = trail.get()) t->Clear();
}

void Hero::Reset() {
  Character::Reset();
  gameObject().SetLayer(Constants::CHARACTER_LAYER);
  if (engine::SkeletonRenderer* renderer = meshRenderer.get()) {
    renderer->SetSortingLayerName("Default");
    renderer->SetSortingOrder(0);
  }
  if (engine::AnimationState* state = animationState()) state->SetEmptyAnimation(CELEBRATE_TRACK, 0.0f);
  if (engine::BoneFollower* hips = hipsFollower.get()) hips->gameObject().SetActive(true);
  if (engine::TrailRenderer* t = trail.get()) t->emitting = true;
  SetAimerPosition({});
  setLineShown(true);
  if (AttackReciever* receiver = attackReciever.get()) receiver->SetEnabled(true);
  followingRobots.clear();
  unHookedGrapplesInARow = 0;
  // The worn skin survives a reset, so only handles whose objects are gone are dropped;
  // clearSkinAttachments still needs the live ones.
  std::erase_if(skinAttachments, [](const engine::Ref<engine::GameObject>& a) { return !a; });
  // The hero outlives the scene of what it last touched: forget it without calling it.
  lastIDetectGround = nullptr;
  lastDetectGroundTransform = nullptr;
}

// Switches between normal play and free flight, in which gravity, collider, attack receiver,
// health and state machine are all off and UpdateBehaviour sets the velocity from the move axis.
void Hero::SetNoClipMode(bool on) {
  noClipMode_ = on;
  SetGravityEnabled(!on);
  if (AttackReciever* receiver = attackReciever.get()) receiver->SetEnabled(!on);
  if (Health* h = health.get()) h->SetEnabled(!on);
  engine::CharacterActor* actor = controller();
  if (actor) actor->SetColliderEnabled(!on);
  ResetVelocity();
  if (StateMachine* machine = stateMachine.get()) {
    machine->SetEnabled(!on);
    // Both directions put the machine into the rising state, entered with empty input so that held
    // buttons do not count. The second part of the map's value holds the state; without an entry
    // the current state stays.
    auto it = machine->tryStateChangeDels.find(k_RisingState);
    if (it != machine->tryStateChangeDels.end() && it->second.second) {
      machine->SetState(*it->second.second, InputData::EmptyInput());
    }
  }
  if (on) {
    // Set after the state change, so that a body animation started by the state does not replace
    // it.
    if (engine::AnimationState* state = animationState())
      state->SetAnimation(BODY_TRACK, k_NoClipAnimation, true);
  } else if (actor) {
    const Vector3 p = transform().position();
    // Hands the actor the spot where the flight ended, so that normal movement goes on from there.
    actor->Teleport({p.x, p.y});
  }
}

void Hero::OnDeath() {
  SetAimerPosition({});
  setLineShown(false);
  if (engine::TrailRenderer* t = trail.get()) t->emitting = false;
  if (AttackReciever* receiver = attackReciever.get()) receiver->SetEnabled(false);
  if (engine::BoneFollower* hips = hipsFollower.get()) hips->gameObject().SetActive(false);
  gameObject().SetLayer(Constants::IGNORE_RAYCAST_LAYER);
  // The position is copied into the coroutine, so the particles appear where the hero died even if
  // it has moved by the time they are loaded.
  if (!deathParticlesAsset.empty()) StartCoroutine(spawnDeathParticles(transform().position()));
  if (engine::CameraRig* rig = engine::CameraRig::Find()) {
    if (auto* shake = rig->GetComponent<engine::CameraShake>()) shake->Shake(k_DeathShake);
  }
  ControllerRumbler::RumbleController(k_DeathRumble);
  // The list itself is emptied by the next reset.
  for (const HeroFollowerRef& bot : followingRobots) {
    if (IHeroFollower* b = bot.get()) b->Scatter();
  }
  startDeathRoutine();
}

engine::Routine Hero::spawnDeathParticles(Vector3 position) {
  engine::Task<engine::Ref<engine::GameObject>> load = engine::Assets::InstantiateAsync(deathParticlesAsset);
  engine::Ref<engine::GameObject> made = co_await std::move(load);
  if (engine::GameObject* g = made.get()) {
    g->transform().SetPosition(position);
    g->transform().SetRotation(0.0f);
  }
}

// Reports each change of the touched object once, with ground counting before a held anchor. Going
// from one platform to another ends the first touch and starts the second. In the air with no
// anchor the touch ends and the object is forgotten, so landing on it again starts a new one.
void Hero::checkTouch() {
  engine::CharacterActor* actor = controller();
  if (!actor) return;
  engine::GameObject* candidate = nullptr;
  if (engine::GameObject* ground = actor->groundObject()) {
    if (ground == lastDetectGroundTransform.get()) return;
    // Remembered even when the object has no listener, which spares the component search in the
    // next steps.
    lastDetectGroundTransform = ground;
    if (IDetectGround* previous = lastIDetectGround.get()) previous->OnTouchEnd();
    candidate = ground;
  } else if (IWhipHook* anchor = currentAnchor.get()) {
    engine::GameObject& anchorObject = anchor->gameObject();
    if (&anchorObject == lastDetectGroundTransform.get()) return;
    lastDetectGroundTransform = &anchorObject;
    if (IDetectGround* previous = lastIDetectGround.get()) previous->OnTouchEnd();
    candidate = &anchorObject;
  } else {
    if (IDetectGround* previous = lastIDetectGround.get()) previous->OnTouchEnd();
    lastIDetectGround = nullptr;
    lastDetectGroundTransform = nullptr;
    return;
  }
  lastIDetectGround = FindTouchListener(*candidate);
  if (IDetectGround* listener = lastIDetectGround.get()) listener->OnTouchStart();
}

void Hero::checkEdge() {
  engine::AnimationState* state = animationState();
  engine::CharacterActor* actor = controller();
  if (!state || !actor || atEdgeAnimation.empty()) return;
  auto current = state->GetCurrent(EDGE_TRACK);
  if (actor->isOnEdge() && actor->edgeAngle() > k_EdgeAngleLimit) {
    // Compared by name, since setting the running animation again in every step would keep
    // restarting it.
    if (!current || current->animationName() != atEdgeAnimation)
      state->SetAnimation(EDGE_TRACK, atEdgeAnimation, true);
  } else if (current && !current->isEmptyAnimation()) {
    // Only a track that still shows the balance needs emptying; repeating it would restart the mix.
    state->SetEmptyAnimation(EDGE_TRACK, k_EdgeMix);
  }
}

void Hero::setLineShown(bool show) {
  if (GrappleHook* hook = grappleHook.get()) hook->ShowLineRenderer(show);
}

void Hero::stopHook() {
  if (GrappleHook* hook = grappleHook.get()) hook->StopGrapple();
}

void Hero::startDeathRoutine() {
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    engine::Log::Error("Hero died without a game manager to run the death", this);
    return;
  }
  // On the hero's object, which survives the reload the routine asks for.
  StartCoroutine(manager->OnPlayerDeath());
}

void Hero::clearSkinAttachments() {
  // The foot particles need not come from a skin copy: the handle is dropped only when they sit
  // under an object about to be destroyed. The pointer stays usable through the loop, because the
  // objects live until the end of the frame.
  engine::ParticleSystem* feet = footParticles.get();
  for (const engine::Ref<engine::GameObject>& attachment : skinAttachments) {
    engine::GameObject* g = attachment.get();
    if (!g) continue;
    // The copies go at the end of the frame; nothing may keep using them meanwhile.
    if (feet && feet->transform().IsChildOf(g->transform())) footParticles = nullptr;
    engine::World::Destroy(g);
  }
  skinAttachments.clear();
  trail = nullptr;
}

// Records each copy so that the next skin change can destroy it. An invalid template or a failed
// copy gives null and records nothing, which SetSkin treats as a skin without that part.
engine::GameObject* Hero::attachSkinCopy(const engine::Template& source, engine::GameObject& parent) {
  if (!source.valid()) return nullptr;
  engine::GameObject* made = engine::World::Instantiate(source, &parent);
  if (made) skinAttachments.emplace_back(made);
  return made;
}

void Hero::SetSkin(const std::shared_ptr<Skin>& skin) {
  if (!skin) {
    engine::Log::Warning("Hero was given no skin; it keeps the one it wears", this);
    return;
  }
  // Must come before the first attachSkinCopy: both work on skinAttachments, and clearing later
  // would destroy the new copies too.
  clearSkinAttachments();
  engine::BoneFollower* hips = hipsFollower.get();
  engine::GameObject& hipsObject = hips ? hips->gameObject() : gameObject();
  if (engine::GameObject* made = attachSkinCopy(skin->trailRenderer, hipsObject)) {
    trail = made->GetComponentInChildren<engine::TrailRenderer>(true);
  }
  attachSkinCopy(skin->ambientParticles, gameObject());
  engine::SkeletonAnimation* s = skeleton.get();
  if (engine::GameObject* made = attachSkinCopy(skin->footParticles, s ? s->gameObject() : gameObject())) {
    footParticles = made->GetComponentInChildren<engine::ParticleSystem>(true);
  }
  if (!skin->grappleCordMaterial.empty()) {
    if (GrappleHook* hook = grappleHook.get()) {
      engine::Material cord;
      cord.name = skin->grappleCordMaterial;
      hook->SetLineMaterial(cord);
    }
  }
  attachSkinCopy(skin->hipAttachment, hipsObject);
  // Stores the choice in the current save, where applySavedSkin reads it back. A saved id the
  // table does not know is thus overwritten by the id of the default skin.
  if (GameManager* manager = GameManager::instance.get(); manager && manager->SaveManager.CurrentSave) {
    manager->SaveManager.CurrentSave->HUB_DATA.CURRENT_SKIN = static_cast<int>(skin->ID);
  }
  currentSkin_ = skin;
  if (s) {
    const std::string_view name = SaveIdNames::NameOf(SaveIdNames::Skins(), static_cast<int>(skin->ID));
    // The slots go back to the setup pose only after a successful switch, so that they show the
    // new skin's attachments.
    if (s->SetSkin(name)) {
      if (engine::Skeleton* sk = s->skeleton()) sk->SetSlotsToSetupPose();
    }
  }
}

void Hero::SetSkin(DefinedSkins::ID skinId) {
  const GameManager* manager = GameManager::instance.get();
  const DefinedSkins* table = manager ? manager->definedSkins.get() : nullptr;
  if (!table) {
    engine::Log::Error(
        "Hero cannot look up skin " + std::to_string(static_cast<int>(skinId)) + " without a skin table",
        this);
    return;
  }
  SetSkin(table->GetSkin(skinId));
}

void Hero::applySavedSkin() {
  const GameManager* manager = GameManager::instance.get();
  const DefinedSkins* table = manager ? manager->definedSkins.get() : nullptr;
  // Without a table this stays silent, unlike SetSkin by id, and the hero keeps its look.
  if (!table) return;
  std::shared_ptr<Skin> skin = table->DefaultSkin;
  if (manager->SaveManager.CurrentSave) {
    skin = table->GetSkin(
        static_cast<DefinedSkins::ID>(manager->SaveManager.CurrentSave->HUB_DATA.CURRENT_SKIN));
  }
  // A table without skins leaves the skeleton's own look.
  if (skin) SetSkin(skin);
}

// Replaces the skin put on in Initialize as soon as a save is loaded.
void Hero::onSaveLoaded() { applySavedSkin(); }
