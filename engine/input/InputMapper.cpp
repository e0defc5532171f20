/*
 * Turns the next element moved on a map's controller into a binding. Start() stores ids instead of
 * pointers, and update() looks the map up again, checks the time-out and asks candidate() for an
 * element. A find goes straight to apply(), or first to the conflict listeners, whose answer comes
 * back through respond(). token_ changes when a question is asked and when a session ends, so a
 * late answer no longer matches.
 */
#include "engine/input/InputMapper.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/MouseElement.h"

namespace engine {
namespace {
// An axis must reach 0.7 to bind, while an element at 0.3 or more when listening begins is ignored
// until it drops below 0.3. A stick resting at 0.1 is therefore not held back, yet is too weak to
// bind.
constexpr float k_AxisThreshold = 0.7f;
constexpr float k_QuietThreshold = 0.3f;
}  // namespace

InputMapper::InputMapper() : system_(InputSystem::Get()) {
  if (system_) system_->registerMapper(this);
  else Log::Error("Input mapper: no input system is running");
}

InputMapper::InputMapper(InputSystem& system) : system_(&system) { system_->registerMapper(this); }

// detachSystem() nulls system_, so a mapper that outlives its system skips the unregistering.
InputMapper::~InputMapper() {
  if (system_) system_->unregisterMapper(this);
}

// A running session is stopped first, so its listeners hear the stop even if this start then
// fails. The members are written after the checks, so a refusal leaves them as they were.
bool InputMapper::Start(const Context& context) {
  if (isListening()) Stop();
  if (!system_ || !context.controllerMap || !system_->findMap(context.controllerMap->id())) {
    Log::Warning("Input mapper: there is no map to listen on");
    return false;
  }
  ControllerMap& map = *context.controllerMap;
  Controller* controller = system_->GetController(map.controllerType(), map.controllerId());
  if (!controller) {
    Log::Warning("Input mapper: the map's " + std::string(ControllerTypeName(map.controllerType())) + " " +
                 std::to_string(map.controllerId()) + " is not connected");
    return false;
  }
  if (!system_->GetAction(context.actionId)) {
    Log::Warning("Input mapper: there is no action with id " + std::to_string(context.actionId));
    return false;
  }
  mapId_ = map.id();
  actionId_ = context.actionId;
  actionRange_ = context.actionRange;
  replaceId_ = context.actionElementMapToReplace ? context.actionElementMapToReplace->id : -1;
  startTime_ = system_->realTime();
  quiet_.clear();
  // Without this snapshot, a button still down from choosing "rebind" would be bound by the first
  // update.
  for (const auto& e : controller->elements()) {
    if (std::fabs(controller->GetValue(e.id)) >= k_QuietThreshold) quiet_.insert(e.id);
  }
  status_ = Status::Listening;
  return true;
}

void InputMapper::Stop() {
  if (!isListening()) return;
  finish(false);
}

// State and token change before the event, so a listener may call Start() from inside it without
// the new session being overwritten.
void InputMapper::finish(bool timedOut) {
  status_ = Status::Idle;
  ++token_;
  stopped_.Invoke(StoppedEventData{timedOut});
}

bool InputMapper::candidate(ElementAssignment& out, std::string& elementName) {
  InputPlayer* owner = nullptr;
  ControllerMap* map = system_->findMap(mapId_, &owner);
  if (!map) return false;
  Controller* controller = system_->GetController(map->controllerType(), map->controllerId());
  if (!controller) return false;
  const InputAction* action = system_->GetAction(actionId_);
  for (const auto& e : controller->elements()) {
    const float v = controller->GetValue(e.id);
    // The update that sees the release still skips the element: 0.4 keeps it quiet, 0.2 frees it,
    // and a later push to 0.7 binds it.
    if (quiet_.count(e.id)) {
      if (std::fabs(v) < k_QuietThreshold) quiet_.erase(e.id);
      continue;
    }
    ElementAssignment a;
    a.actionId = actionId_;
    a.elementIdentifierId = e.id;
    a.elementType = e.type;
    a.elementMapId = replaceId_;
    a.axisContribution = actionRange_ == AxisRange::Negative ? Pole::Negative : Pole::Positive;
    if (e.type == ControllerElementType::Button) {
      if (!options.allowButtons || v < 0.5f) continue;
      if (controller->type() == ControllerType::Keyboard) {
        if (Keyboard::IsModifierKey(e.id)) continue;  // a modifier alone binds once the key comes
        a.keyCode = e.id;
        if (options.allowKeyboardKeysWithModifiers) a.modifierKeyFlags = system_->keyboard().modifierKeyFlags();
      }
    } else {
      if (!options.allowAxes || std::fabs(v) < k_AxisThreshold) continue;
      if (controller->type() == ControllerType::Mouse) {
        if (e.id == MouseElement::AxisX && options.ignoreMouseXAxis) continue;
        if (e.id == MouseElement::AxisY && options.ignoreMouseYAxis) continue;
      }
      // Other cases bind just the side that was moved: v = -0.8 gives Negative, whatever pole of
      // the action it feeds.
      const bool fullAxisAction = action && action->type == InputAction::Type::Axis && actionRange_ == AxisRange::Full;
      a.axisRange = fullAxisAction ? AxisRange::Full : (v > 0.0f ? AxisRange::Positive : AxisRange::Negative);
    }
    out = a;
    elementName = e.name;
    return true;
  }
  return false;
}

void InputMapper::update() {
  if (status_ != Status::Listening || !system_) return;
  InputPlayer* owner = nullptr;
  ControllerMap* map = system_->findMap(mapId_, &owner);
  if (!map || !system_->GetController(map->controllerType(), map->controllerId())) {
    Log::Warning("Input mapper: the map listened on is gone; listening stopped");
    finish(false);
    return;
  }
  // This comes before the search, so a press in the expiring update is not bound. With a start at
  // 10 and a time-out of 5, that is the first update at 15 or later.
  if (options.timeout > 0.0f && system_->realTime() - startTime_ >= options.timeout) {
    finish(true);
    return;
  }
  ElementAssignment a;
  std::string name;
  if (!candidate(a, name)) return;
  pending_ = a;
  pendingName_ = name;
  pendingConflicts_.clear();
  std::vector<ActionElementMap*> conflicts;
  if (options.checkForConflicts && owner) {
    conflicts = owner->ElementAssignmentConflicts(map->controllerType(), map->controllerId(), a);
  }
  if (conflicts.empty()) {
    apply(false);
    return;
  }
  // Ids are kept because the answer may come after these bindings have been deleted.
  for (auto* c : conflicts) pendingConflicts_.push_back(c->id);
  // Status and token must be set before the event, or respond() would reject an answer given
  // inside it.
  status_ = Status::WaitingForConflictResponse;
  const unsigned long long token = ++token_;
  ConflictFoundEventData data{a, conflicts, [this, token](ConflictResponse r) { respond(token, r); }};
  conflictFound_.Invoke(data);
}

void InputMapper::respond(unsigned long long token, ConflictResponse response) {
  if (!system_) return;
  // An answer after a stop, or a second answer, changes nothing.
  if (token != token_ || status_ != Status::WaitingForConflictResponse) return;
  if (response == ConflictResponse::Cancel) {
    finish(false);
    return;
  }
  apply(response == ConflictResponse::Replace);
}

void InputMapper::apply(bool replaceConflicts) {
  InputPlayer* owner = nullptr;
  ControllerMap* map = system_->findMap(mapId_, &owner);
  if (!map) {
    finish(false);
    return;
  }
  if (replaceConflicts && owner) {
    for (int id : pendingConflicts_) {
      // An id does not tell which map holds the binding, so each map of the controller is asked.
      for (auto* m : owner->GetMaps(map->controllerType(), map->controllerId())) m->DeleteElementMap(id);
    }
  }
  ActionElementMap* created = map->CreateElementMap(pending_, pendingName_);
  status_ = Status::Idle;
  // Both checks after the event are needed: a listener's Start() from Idle leaves the token alone
  // but changes the status, while Start() then Stop() ends in Idle with a new token and has
  // already sent its own stop.
  const unsigned long long token = ++token_;
  mapped_.Invoke(InputMappedEventData{map, created});
  // A listener that started listening again from the mapped event gets no stale stop.
  if (token == token_ && status_ == Status::Idle) stopped_.Invoke(StoppedEventData{false});
}

}  // namespace engine
