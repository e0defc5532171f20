/*
 * Collects raw element values as they arrive and freezes them once per snapshot into current and
 * previous values. Zero is stored as a missing entry in all these maps, so lookups fall back to 0.
 * Presses are also remembered separately until the next snapshot, which lets a quick tap survive
 * its own release.
 */
#include "engine/input/Controller.h"

#include <cmath>

namespace engine {
namespace {
constexpr float k_ActiveThreshold = 0.5f;
}  // namespace

Controller::Controller(ControllerType type, int id, std::string name) : type_(type), id_(id), name_(std::move(name)) {
  hardwareIdentifier_ = name_;
}

ControllerIdentifier Controller::identifier() const { return {type_, id_, hardwareIdentifier_, hardwareTypeGuid_}; }

void Controller::SetEnabled(bool value) {
  enabled_ = value;
  // Both snapshots go, so readers see zero at once; the raw values stay and return with the next
  // snapshot after enabling.
  if (!value) {
    current_.clear();
    previous_.clear();
  }
}

const ControllerElement* Controller::FindElement(int elementIdentifierId) const {
  auto it = elementIndex_.find(elementIdentifierId);
  return it == elementIndex_.end() ? nullptr : &elements_[it->second];
}

const ControllerElement* Controller::FindElement(std::string_view name) const {
  for (const auto& e : elements_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::string Controller::ElementName(int elementIdentifierId) const {
  const auto* e = FindElement(elementIdentifierId);
  return e ? e->name : std::string();
}

void Controller::SetRawValue(int elementIdentifierId, float value) {
  // A NaN or infinity would spread through every later calculation, so it counts as released.
  if (!std::isfinite(value)) value = 0.0f;
  if (value == 0.0f) {
    // The remembered press is deliberately left in place here; only the snapshot or ClearRawValues
    // drops it.
    raw_.erase(elementIdentifierId);
    return;
  }
  raw_[elementIdentifierId] = value;
  const auto* element = FindElement(elementIdentifierId);
  if (element && element->type == ControllerElementType::Button) pressedSinceSnapshot_[elementIdentifierId] = value;
}

float Controller::GetRawValue(int elementIdentifierId) const {
  auto it = raw_.find(elementIdentifierId);
  return it == raw_.end() ? 0.0f : it->second;
}

void Controller::ClearRawValues() {
  raw_.clear();
  pressedSinceSnapshot_.clear();
}

float Controller::GetValue(int elementIdentifierId) const {
  auto it = current_.find(elementIdentifierId);
  return it == current_.end() ? 0.0f : it->second;
}

float Controller::GetPreviousValue(int elementIdentifierId) const {
  auto it = previous_.find(elementIdentifierId);
  return it == previous_.end() ? 0.0f : it->second;
}

bool Controller::takeSnapshot() {
  beforeSnapshot();
  // This must come before the loop, whose GetPreviousValue calls compare against the frame just
  // ended.
  previous_ = std::move(current_);
  current_.clear();
  bool becameActive = false;
  if (enabled_ && connected_) {
    auto values = raw_;
    // emplace does not overwrite: a button still held keeps its raw value, while one pressed and
    // released since the last snapshot gets its press value back for this frame.
    for (const auto& [id, pressed] : pressedSinceSnapshot_) values.emplace(id, pressed);
    for (const auto& [id, raw] : values) {
      const float v = cook(id, raw);
      // Cooking can turn a raw value into zero; storing it would make HasSnapshotValues report
      // true.
      if (v == 0.0f) continue;
      current_[id] = v;
      // Only crossing the threshold counts: 0.3 to 0.6 makes the element active, 0.6 to 0.9 does
      // not.
      if (std::fabs(v) >= k_ActiveThreshold && std::fabs(GetPreviousValue(id)) < k_ActiveThreshold) becameActive = true;
    }
  }
  // Cleared even while disabled or disconnected, so old presses do not surface later.
  pressedSinceSnapshot_.clear();
  afterSnapshot();
  return becameActive;
}

void Controller::addElement(int id, std::string name, ControllerElementType type) {
  // The size before the push is the index the new element will get.
  elementIndex_[id] = elements_.size();
  elements_.push_back({id, std::move(name), type});
}

void Controller::setHardware(std::string hardwareIdentifier, Guid typeGuid, Guid instanceGuid) {
  hardwareIdentifier_ = std::move(hardwareIdentifier);
  hardwareTypeGuid_ = typeGuid;
  deviceInstanceGuid_ = instanceGuid;
}

}  // namespace engine
