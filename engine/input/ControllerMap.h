#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ActionElementMap.h"
#include "engine/input/ControllerType.h"
#include "engine/input/ElementAssignment.h"
#include "engine/input/Guid.h"

namespace engine {

// The bindings of one controller in one map category and layout.
class ControllerMap {
 public:
  ControllerMap(ControllerType type, int controllerId, int categoryId, int layoutId);
  ControllerMap(const ControllerMap&) = delete;
  ControllerMap& operator=(const ControllerMap&) = delete;

  ControllerType controllerType() const { return controllerType_; }
  int controllerId() const { return controllerId_; }
  void SetControllerId(int id) { controllerId_ = id; }
  int categoryId() const { return categoryId_; }
  int layoutId() const { return layoutId_; }
  int id() const { return id_; }
  bool enabled = true;
  Guid hardwareGuid;  // the controller model the map was made for

  std::vector<ActionElementMap*> AllMaps() const;
  // The bindings in place, for the per-frame reads that must not build a list.
  const std::vector<std::unique_ptr<ActionElementMap>>& elementMaps() const { return maps_; }
  std::vector<ActionElementMap*> ElementMapsWithAction(int actionId) const;
  std::vector<ActionElementMap*> ElementMapsWithElement(ControllerElementType type, int elementIdentifierId) const;
  ActionElementMap* GetElementMap(int elementMapId) const;
  bool ContainsAction(int actionId) const;
  std::size_t count() const { return maps_.size(); }

  // A binding of the same element (and, for keys, the same modifiers) whose range overlaps,
  // other than the binding the assignment replaces.
  bool DoesElementAssignmentConflict(const ElementAssignment& assignment) const;
  std::vector<ActionElementMap*> ElementAssignmentConflicts(const ElementAssignment& assignment) const;
  // Replaces the binding named by assignment.elementMapId when it is in this map, else adds one.
  ActionElementMap* CreateElementMap(const ElementAssignment& assignment, std::string_view elementName = {});
  // Keeps the binding's id; false when the map has no binding with that id.
  bool ReplaceElementMap(const ElementAssignment& assignment, std::string_view elementName = {});
  // Adds a copy of another binding, every field kept except its id.
  ActionElementMap* AddCopy(const ActionElementMap& source);
  bool DeleteElementMap(int elementMapId);
  int DeleteElementMapsWithAction(int actionId);
  void ClearElementMaps();

  std::unique_ptr<ControllerMap> Clone() const;

  // Text forms. Creating from text gives nullptr (with a log line) for a damaged document or
  // one of another controller type.
  std::string ToXml() const;
  std::string ToJson() const;
  static std::unique_ptr<ControllerMap> CreateFromXml(ControllerType type, std::string_view xml);
  static std::unique_ptr<ControllerMap> CreateFromJson(ControllerType type, std::string_view json);

 private:
  static int nextElementMapId();
  ActionElementMap& add();

  ControllerType controllerType_;
  int controllerId_;
  int categoryId_;
  int layoutId_;
  int id_;
  std::vector<std::unique_ptr<ActionElementMap>> maps_;
};

}  // namespace engine
