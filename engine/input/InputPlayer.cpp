/*
 * Turns the elements of a player's controllers into action values through the maps stored for each
 * controller. sample() adds up the bindings of the enabled maps, stores the frame's values and
 * latches presses and releases for physics steps; endStep() then retires what a step has read.
 * Getters go through reading(), which prefers a replay, then the step's view, then the frame's.
 * states_ runs parallel to the configuration's action list, and actionIndex() links an action id
 * to its slot. Maps are keyed by controller type and id, apart from the lists of held controllers,
 * so they can outlast a removal.
 */
#include "engine/input/InputPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"

namespace engine {

// The behaviors are the player's own set, so edits through inputBehaviors() leave the
// configuration's alone.
InputPlayer::InputPlayer(InputSystem& system, int id, std::string name)
    : system_(system), id_(id), name_(std::move(name)), states_(system.configuration().actions.size()) {
  behaviors_ = system.configuration().inputBehaviors;
}

InputPlayer::~InputPlayer() = default;

// The result is a position in the configuration's list and serves as index for states_, sums_ and
// replay readings alike. An unknown id gives -1.
int InputPlayer::actionIndex(int actionId) const {
  const auto& actions = system_.configuration().actions;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].id == actionId) return static_cast<int>(i);
  }
  return -1;
}

// The range check covers actions added to the configuration before sample() has resized states_.
// An unknown id is logged once per player, since getters may ask for it every frame. The pointer
// goes stale when states_ is resized.
const InputPlayer::ActionState* InputPlayer::state(int actionId) const {
  const int i = actionIndex(actionId);
  if (i < 0 || static_cast<std::size_t>(i) >= states_.size()) {
    if (warnedActions_.insert(actionId).second) Log::Warning("Input: there is no action with id " + std::to_string(actionId));
    return nullptr;
  }
  return &states_[static_cast<std::size_t>(i)];
}

bool InputPlayer::inStep() const { return system_.engine().time().inFixedStep; }

// Edges come from the latches, not from comparing frames. If two steps run in one frame after a
// press, the first reads down and held; endStep() clears the latch, and the second reads held
// alone.
ActionReading InputPlayer::readStep(int actionId) const {
  const ActionState* s = state(actionId);
  if (!s) return {};
  ActionReading r;
  r.value = s->value;
  r.previousValue = s->stepPreviousValue;
  r.held = s->held || s->downLatched;
  // A button pressed and let go since the last step reads as pressed for this one.
  const auto& action = system_.configuration().actions[static_cast<std::size_t>(actionIndex(actionId))];
  // An axis action is not lifted to 1: if it moved and returned to zero between steps, it reads
  // held and down with its current value of 0.
  if (r.held && action.type == InputAction::Type::Button) r.value = 1.0f;
  r.down = s->downLatched;
  r.up = s->upLatched;
  return r;
}

// A replay replaces both live views, and an action it does not cover reads as neutral without a
// warning.
ActionReading InputPlayer::reading(int actionId) const {
  if (replay_) {
    const int i = actionIndex(actionId);
    if (i >= 0 && static_cast<std::size_t>(i) < replay_->size()) return (*replay_)[static_cast<std::size_t>(i)];
    return {};
  }
  if (inStep()) return readStep(actionId);
  const ActionState* s = state(actionId);
  if (!s) return {};
  // Edges compare the last two samples: held now but not before is down, the reverse is up.
  return {s->value, s->previousFrameValue, s->held, s->held && !s->previousFrameHeld, !s->held && s->previousFrameHeld};
}

float InputPlayer::GetAxis(int actionId) const { return reading(actionId).value; }
float InputPlayer::GetAxisPrev(int actionId) const { return reading(actionId).previousValue; }
bool InputPlayer::GetButton(int actionId) const { return reading(actionId).held; }
bool InputPlayer::GetButtonDown(int actionId) const { return reading(actionId).down; }
bool InputPlayer::GetButtonUp(int actionId) const { return reading(actionId).up; }

namespace {
// Unlike state(), this logs on each failed lookup, so a wrong name read every frame fills the log.
int actionIdByName(const InputSystem& system, std::string_view name) {
  const auto* a = system.configuration().FindAction(name);
  if (!a) Log::Warning("Input: there is no action named '" + std::string(name) + "'");
  return a ? a->id : -1;
}
}  // namespace

// Returning early on -1 keeps state() from logging a second warning for the same mistake.
float InputPlayer::GetAxis(std::string_view actionName) const {
  const int id = actionIdByName(system_, actionName);
  return id < 0 ? 0.0f : GetAxis(id);
}
bool InputPlayer::GetButton(std::string_view actionName) const {
  const int id = actionIdByName(system_, actionName);
  return id >= 0 && GetButton(id);
}
bool InputPlayer::GetButtonDown(std::string_view actionName) const {
  const int id = actionIdByName(system_, actionName);
  return id >= 0 && GetButtonDown(id);
}

// Switching on fills in just the missing default maps, so bindings changed before a switch-off
// survive. While off, the maps stay stored but sample() passes over them.
void InputPlayer::SetHasKeyboard(bool value) {
  if (hasKeyboard_ == value) return;
  hasKeyboard_ = value;
  if (value) loadDefaultMapsFor(system_.keyboard(), false);
}

void InputPlayer::SetHasMouse(bool value) {
  if (hasMouse_ == value) return;
  hasMouse_ = value;
  if (value) loadDefaultMapsFor(system_.mouse(), false);
}

// The walk runs over the live lists, so the callback must not add or remove controllers;
// controllers() returns a copy for such uses.
template <typename F>
void InputPlayer::forEachController(F&& f) const {
  if (hasKeyboard_) f(static_cast<Controller*>(&system_.keyboard()));
  if (hasMouse_) f(static_cast<Controller*>(&system_.mouse()));
  for (auto* j : joysticks_) f(static_cast<Controller*>(j));
  for (auto* c : customControllers_) f(c);
}

std::vector<Controller*> InputPlayer::controllers() const {
  std::vector<Controller*> out;
  if (hasKeyboard_) out.push_back(&system_.keyboard());
  if (hasMouse_) out.push_back(&system_.mouse());
  for (auto* j : joysticks_) out.push_back(j);
  for (auto* c : customControllers_) out.push_back(c);
  return out;
}

Controller* InputPlayer::findHeld(ControllerType type, int controllerId) const {
  Controller* found = nullptr;
  forEachController([&](Controller* c) {
    // The walk cannot be ended early, so the test on found keeps the first match.
    if (!found && c->type() == type && c->id() == controllerId) found = c;
  });
  return found;
}

bool InputPlayer::ContainsController(ControllerType type, int controllerId) const { return findHeld(type, controllerId) != nullptr; }

bool InputPlayer::ContainsController(const Controller& controller) const {
  return ContainsController(controller.type(), controller.id());
}

void InputPlayer::AddController(Controller& controller, bool removeFromOtherPlayers) {
  // This runs before the check for an already held controller, so a player sharing one can still
  // become its sole holder.
  if (removeFromOtherPlayers) {
    for (auto* p : system_.players()) {
      if (p != this) p->RemoveController(controller);
    }
  }
  if (ContainsController(controller)) return;
  switch (controller.type()) {
    // The keyboard and mouse setters load the default maps themselves, hence the return; the other
    // two types share the load at the end.
    case ControllerType::Keyboard: SetHasKeyboard(true); return;
    case ControllerType::Mouse: SetHasMouse(true); return;
    case ControllerType::Joystick: joysticks_.push_back(static_cast<Joystick*>(&controller)); break;
    case ControllerType::Custom: customControllers_.push_back(&controller); break;
  }
  loadDefaultMapsFor(controller, false);
}

bool InputPlayer::RemoveController(Controller& controller) {
  if (!ContainsController(controller)) return false;
  switch (controller.type()) {
    case ControllerType::Keyboard: hasKeyboard_ = false; break;
    case ControllerType::Mouse: hasMouse_ = false; break;
    case ControllerType::Joystick: std::erase(joysticks_, &controller); break;
    case ControllerType::Custom: std::erase(customControllers_, &controller); break;
  }
  // The maps stay (unread while the controller is not held), so taking a controller away and
  // giving it back, as the assignment restore does, keeps the player's changes.
  if (lastActive_ == &controller) lastActive_ = nullptr;
  if (lastActiveJoystick_ == &controller) lastActiveJoystick_ = nullptr;
  return true;
}

void InputPlayer::ClearControllersOfType(ControllerType type) {
  // RemoveController() edits the player's lists, so the controllers to remove are gathered first.
  std::vector<Controller*> held;
  for (auto* c : controllers()) {
    if (c->type() == type) held.push_back(c);
  }
  for (auto* c : held) RemoveController(*c);
}

// Does not ask whether the controller is held, because its maps may remain after an earlier
// removal. Erasing them means a later controller with the same type and id starts without these
// bindings.
void InputPlayer::forgetController(const Controller& controller) {
  if (lastActive_ == &controller) lastActive_ = nullptr;
  if (lastActiveJoystick_ == &controller) lastActiveJoystick_ = nullptr;
  maps_.erase({controller.type(), controller.id()});
  std::erase(joysticks_, &controller);
  std::erase(customControllers_, &controller);
}

// The last joystick is tracked apart from the last controller, so it stays known while the player
// types. lastActive_ is set before the event, so listeners that query it see the new controller.
void InputPlayer::noteActive(Controller& controller) {
  if (controller.type() == ControllerType::Joystick) lastActiveJoystick_ = static_cast<Joystick*>(&controller);
  if (lastActive_ == &controller) return;
  lastActive_ = &controller;
  lastActiveChanged_.Invoke(*this, controller);
}

// The player keeps ownership; the pointer is valid until the map is replaced, removed or cleared.
ControllerMap* InputPlayer::GetMap(ControllerType type, int controllerId, int categoryId, int layoutId) const {
  auto it = maps_.find({type, controllerId});
  if (it == maps_.end()) return nullptr;
  for (const auto& m : it->second) {
    if (m->categoryId() == categoryId && m->layoutId() == layoutId) return m.get();
  }
  return nullptr;
}

std::vector<ControllerMap*> InputPlayer::GetMaps(ControllerType type, int controllerId) const {
  std::vector<ControllerMap*> out;
  auto it = maps_.find({type, controllerId});
  if (it == maps_.end()) return out;
  for (const auto& m : it->second) out.push_back(m.get());
  return out;
}

std::vector<ControllerMap*> InputPlayer::GetAllMaps(ControllerType type) const {
  std::vector<ControllerMap*> out;
  for (const auto& [key, list] : maps_) {
    if (key.type != type) continue;
    for (const auto& m : list) out.push_back(m.get());
  }
  return out;
}

// Order follows the map key: controller type, then controller id, then the order of adding. Maps
// of controllers no longer held are included.
std::vector<ControllerMap*> InputPlayer::GetAllMaps() const {
  std::vector<ControllerMap*> out;
  for (const auto& [key, list] : maps_) {
    for (const auto& m : list) out.push_back(m.get());
  }
  return out;
}

ControllerMap* InputPlayer::FindMap(int mapId) const {
  for (auto* m : GetAllMaps()) {
    if (m->id() == mapId) return m;
  }
  return nullptr;
}

// Takes ownership even when it refuses: a map of the wrong controller type is destroyed and null
// is returned. Callers must use the returned pointer from here on.
ControllerMap* InputPlayer::AddMap(const Controller& controller, std::unique_ptr<ControllerMap> map) {
  if (!map) return nullptr;
  if (map->controllerType() != controller.type()) {
    Log::Warning("Input: a " + std::string(ControllerTypeName(map->controllerType())) + " map cannot be added for the " +
                 std::string(ControllerTypeName(controller.type())) + " '" + controller.name() + "'");
    return nullptr;
  }
  map->SetControllerId(controller.id());
  if (map->hardwareGuid.IsEmpty()) map->hardwareGuid = controller.hardwareTypeGuid();
  // Applied on adding, so a map loaded after its category was switched off starts off as well.
  applyCategoryState(*map);
  auto& list = maps_[{controller.type(), controller.id()}];
  // Replacing keeps a double load (start-up, then the settings) from doubling the bindings.
  for (auto& m : list) {
    if (m->categoryId() == map->categoryId() && m->layoutId() == map->layoutId()) {
      // The old map is destroyed here, so pointers to it or to its bindings must not be used
      // afterwards.
      m = std::move(map);
      return m.get();
    }
  }
  list.push_back(std::move(map));
  return list.back().get();
}

bool InputPlayer::RemoveMap(ControllerType type, int controllerId, int categoryId, int layoutId) {
  auto it = maps_.find({type, controllerId});
  if (it == maps_.end()) return false;
  const auto before = it->second.size();
  // The list may end up empty under its key, which lookups treat the same as no entry. The size
  // comparison tells whether anything matched.
  std::erase_if(it->second, [&](const auto& m) { return m->categoryId() == categoryId && m->layoutId() == layoutId; });
  return it->second.size() != before;
}

void InputPlayer::ClearMaps(ControllerType type, int controllerId) { maps_.erase({type, controllerId}); }

void InputPlayer::SetMapsEnabled(bool enabled, int categoryId) {
  // Remembered as well as applied, so maps added later follow the switch.
  categoryEnabled_[categoryId] = enabled;
  for (auto* m : GetAllMaps()) {
    if (m->categoryId() == categoryId) m->enabled = enabled;
  }
}

// The choice is not stored in categoryEnabled_. If category 2 was switched off as a whole and then
// on for one type, ApplyMapLayouts() turns it off again.
void InputPlayer::SetMapsEnabled(bool enabled, ControllerType type, int categoryId) {
  for (auto* m : GetAllMaps(type)) {
    if (m->categoryId() == categoryId) m->enabled = enabled;
  }
}

void InputPlayer::SetAllMapsEnabled(bool enabled) {
  for (const auto& c : system_.configuration().categories) categoryEnabled_[c.id] = enabled;
  for (auto* m : GetAllMaps()) m->enabled = enabled;
}

// A category that was never switched has no entry, and its maps keep their own enabled flag.
void InputPlayer::applyCategoryState(ControllerMap& map) const {
  auto it = categoryEnabled_.find(map.categoryId());
  if (it != categoryEnabled_.end()) map.enabled = it->second;
}

// Tries each category with each layout of the controller's type, so 3 categories and 2 layouts
// make 6 attempts. Pairs for which no default map is created are skipped. Without replace, an
// existing map wins over the default.
void InputPlayer::loadDefaultMapsFor(const Controller& controller, bool replace) {
  const auto& config = system_.configuration();
  for (const auto& category : config.categories) {
    for (int layout : config.LayoutIds(controller.type())) {
      if (!replace && GetMap(controller.type(), controller.id(), category.id, layout)) continue;
      auto map = config.CreateDefaultMap(controller, category.id, layout);
      if (map) AddMap(controller, std::move(map));
    }
  }
}

void InputPlayer::LoadDefaultMaps(ControllerType type) {
  for (auto* c : controllers()) {
    if (c->type() != type) continue;
    // Replacing alone would leave maps whose category and layout have no default; clearing first
    // removes those too.
    ClearMaps(type, c->id());
    loadDefaultMapsFor(*c, true);
  }
}

void InputPlayer::ApplyMapLayouts() {
  for (auto* c : controllers()) loadDefaultMapsFor(*c, false);
  // The load applies category states to the maps it adds, so this second pass is needed for those
  // that were already there.
  for (auto* m : GetAllMaps()) applyCategoryState(*m);
}

std::vector<ActionElementMap*> InputPlayer::GetElementMapsWithAction(ControllerType type, int controllerId, int actionId,
                                                                    bool skipDisabledMaps) const {
  std::vector<ActionElementMap*> out;
  for (auto* m : GetMaps(type, controllerId)) {
    if (skipDisabledMaps && !m->enabled) continue;
    for (auto* e : m->ElementMapsWithAction(actionId)) out.push_back(e);
  }
  // Bindings are gathered map by map, so without the sort their order would depend on how the maps
  // were added.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->id < b->id; });
  return out;
}

std::vector<ActionElementMap*> InputPlayer::GetElementMapsWithAction(int actionId, bool skipDisabledMaps) const {
  std::vector<ActionElementMap*> out;
  for (auto* m : GetAllMaps()) {
    if (skipDisabledMaps && !m->enabled) continue;
    for (auto* e : m->ElementMapsWithAction(actionId)) out.push_back(e);
  }
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->id < b->id; });
  return out;
}

// Disabled maps are searched too, so a clash shows up even in a category that is switched off at
// the moment.
std::vector<ActionElementMap*> InputPlayer::ElementAssignmentConflicts(ControllerType type, int controllerId,
                                                                      const ElementAssignment& assignment) const {
  std::vector<ActionElementMap*> out;
  for (auto* m : GetMaps(type, controllerId)) {
    for (auto* e : m->ElementAssignmentConflicts(assignment)) out.push_back(e);
  }
  return out;
}

// Covers held controllers; maps kept for removed ones are left out. The behaviors are passed as
// pointers into behaviors_, so use the result before that list changes.
PlayerSaveData InputPlayer::GetSaveData(bool userAssignableOnly) {
  PlayerSaveData data;
  for (auto* c : controllers()) {
    auto one = GetSaveData(c->type(), c->id(), userAssignableOnly);
    data.controllerMaps.insert(data.controllerMaps.end(), one.controllerMaps.begin(), one.controllerMaps.end());
  }
  for (auto& b : behaviors_) data.inputBehaviors.push_back(&b);
  return data;
}

PlayerSaveData InputPlayer::GetSaveData(ControllerType type, int controllerId, bool userAssignableOnly) {
  PlayerSaveData data;
  Controller* c = findHeld(type, controllerId);
  if (!c) return data;
  for (auto* m : GetMaps(type, controllerId)) {
    const auto* category = system_.configuration().FindCategory(m->categoryId());
    // A map whose category is not in the configuration counts as not assignable. Without the
    // filter it is included.
    if (userAssignableOnly && (!category || !category->userAssignable)) continue;
    data.controllerMaps.push_back({c->identifier(), m});
  }
  return data;
}

// Returns the player's own entry for editing, or null for an unknown id.
InputBehavior* InputPlayer::GetInputBehavior(int behaviorId) {
  for (auto& b : behaviors_) {
    if (b.id == behaviorId) return &b;
  }
  return nullptr;
}

void InputPlayer::sample() {
  const auto& actions = system_.configuration().actions;
  // A changed action count resets every state, pending latches included, because old slots may no
  // longer match their actions.
  if (states_.size() != actions.size()) states_.assign(actions.size(), {});
  std::vector<float>& sums = sums_;
  sums.assign(actions.size(), 0.0f);
  const Keyboard& keyboard = system_.keyboard();
  const int modifiers = keyboard.modifierKeyFlags();
  forEachController([&](Controller* c) {
    // A controller at rest adds nothing (a binding of an element at zero reads zero).
    if (!c->enabled() || !c->HasSnapshotValues()) return;
    auto held = maps_.find({c->type(), c->id()});
    if (held == maps_.end()) return;
    for (const auto& m : held->second) {
      if (!m->enabled) continue;
      for (const auto& b : m->elementMaps()) {
        const int i = actionIndex(b->actionId);
        if (i < 0) continue;
        // All the flags a binding asks for must be down, and extra ones do no harm: for a binding
        // with flags 3, held flags 1 fail (1 & 3 = 1) while 7 pass (7 & 3 = 3).
        if (b->modifierKeyFlags != 0 && (modifiers & b->modifierKeyFlags) != b->modifierKeyFlags) continue;
        // Bindings add up across maps and controllers, so contributions of 1 and -1 cancel, while
        // 0.6 and 1 make 1.6, clamped to 1 below.
        sums[static_cast<std::size_t>(i)] += b->Evaluate(c->GetValue(b->elementIdentifierId));
      }
    }
  });
  for (std::size_t i = 0; i < actions.size(); ++i) {
    ActionState& s = states_[i];
    const float v = std::clamp(sums[i], -1.0f, 1.0f);
    // The old value and held flag must be saved before they are overwritten, as the edge tests
    // below compare against them.
    s.previousFrameValue = s.value;
    s.previousFrameHeld = s.held;
    const bool isButton = actions[i].type == InputAction::Type::Button;
    // A button counts as held from 0.5 in either direction, so -0.8 presses it and reads as 1. An
    // axis action is held at any value other than zero.
    s.held = isButton ? std::fabs(v) >= 0.5f : v != 0.0f;
    s.value = isButton ? (s.held ? 1.0f : 0.0f) : v;
    // The latch stays set over later frames until endStep(), so a press in a frame without a
    // physics step is not lost.
    if (s.held && !s.previousFrameHeld) s.downLatched = true;
    if (!s.held && s.previousFrameHeld) {
      // A release after a press that no step saw yet waits for the step after that one.
      if (s.downLatched) s.upAfterDown = true;
      else s.upLatched = true;
    }
  }
}

// Must run after a step's reads, since it drops the edges they rely on. For a press and release
// between two steps, the first step reads down; this call then moves upAfterDown into upLatched,
// the second step reads up, and the next call clears it. The copy has to precede the reset of
// upAfterDown, or that release would vanish.
void InputPlayer::endStep() {
  for (auto& s : states_) {
    s.stepPreviousValue = s.value;
    s.downLatched = false;
    s.upLatched = s.upAfterDown;
    s.upAfterDown = false;
  }
}

}  // namespace engine
