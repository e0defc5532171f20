#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/ControllerElement.h"
#include "engine/input/ControllerIdentifier.h"
#include "engine/input/ControllerType.h"
#include "engine/input/Guid.h"

namespace engine {

// A device the players read: its elements and their values. Backends and tests set raw values
// at any time; the input system takes one snapshot per frame, which is what bindings read.
class Controller {
 public:
  Controller(ControllerType type, int id, std::string name);
  virtual ~Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  ControllerType type() const { return type_; }
  int id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::string& hardwareIdentifier() const { return hardwareIdentifier_; }
  const Guid& hardwareTypeGuid() const { return hardwareTypeGuid_; }
  const Guid& deviceInstanceGuid() const { return deviceInstanceGuid_; }
  ControllerIdentifier identifier() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isConnected() const { return connected_; }

  const std::vector<ControllerElement>& elements() const { return elements_; }
  const ControllerElement* FindElement(int elementIdentifierId) const;
  const ControllerElement* FindElement(std::string_view name) const;
  std::string ElementName(int elementIdentifierId) const;

  // The raw value as a backend or a test left it.
  void SetRawValue(int elementIdentifierId, float value);
  float GetRawValue(int elementIdentifierId) const;
  // Every element with a raw value other than zero (the rest read zero), in no order.
  template <class Visit>
  void ForEachRawValue(Visit visit) const {
    for (const auto& [id, value] : raw_) visit(id, value);
  }
  // A button that went down since the last snapshot, even if it is up again already.
  bool WasPressedSinceSnapshot(int elementIdentifierId) const { return pressedSinceSnapshot_.count(elementIdentifierId) > 0; }
  void SetButton(int elementIdentifierId, bool pressed) { SetRawValue(elementIdentifierId, pressed ? 1.0f : 0.0f); }
  void SetAxis(int elementIdentifierId, float value) { SetRawValue(elementIdentifierId, value); }
  void ClearRawValues();

  // This frame's snapshot (zero while disabled) and the previous frame's.
  float GetValue(int elementIdentifierId) const;
  float GetPreviousValue(int elementIdentifierId) const;
  // Whether this frame's snapshot has any element away from zero.
  bool HasSnapshotValues() const { return !current_.empty(); }

  // Engine-internal: takes this frame's snapshot; true when an element became active.
  bool takeSnapshot();
  void setConnected(bool value) { connected_ = value; }

 protected:
  void addElement(int id, std::string name, ControllerElementType type);
  void setHardware(std::string hardwareIdentifier, Guid typeGuid, Guid instanceGuid);
  // Calibration and the like between the raw value and the snapshot.
  virtual float cook(int /*elementIdentifierId*/, float raw) const { return raw; }
  // Called before each snapshot, for controllers that derive values (mouse motion, touches).
  virtual void beforeSnapshot() {}
  virtual void afterSnapshot() {}

 private:
  ControllerType type_;
  int id_;
  std::string name_;
  std::string hardwareIdentifier_;
  Guid hardwareTypeGuid_;
  Guid deviceInstanceGuid_;
  bool enabled_ = true;
  bool connected_ = true;
  std::vector<ControllerElement> elements_;
  std::unordered_map<int, std::size_t> elementIndex_;
  std::unordered_map<int, float> raw_;
  std::unordered_map<int, float> pressedSinceSnapshot_;  // a press and release within one frame still shows
  std::unordered_map<int, float> current_;
  std::unordered_map<int, float> previous_;
};

}  // namespace engine
