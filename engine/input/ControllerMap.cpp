/*
 * Holds the bindings of one controller map, finds and edits them, and converts the whole map to
 * and from XML and JSON. New bindings are made through add(), which gives them an id and an owner;
 * CreateElementMap fills them from an assignment, and AddCopy from another binding. Both text
 * readers gather each binding into a BindingText and pass it to applyBinding, so the same checks
 * apply to both forms. The map owns its bindings, and the pointers it hands out last only until
 * the binding is deleted.
 */
#include "engine/input/ControllerMap.h"

#include <tinyxml2.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Both counters run for the whole process and are not synchronised, so maps and bindings must be
// created from one thread at a time. The ids are not written to text; a loaded map gets new ones.
int g_nextMapId = 1;
int g_nextElementMapId = 1;

// Expects that the caller has already matched element type and id. Two opposite halves do not
// overlap, so Positive and Negative of one axis can serve different actions, while a Full range
// overlaps either half.
bool rangesOverlap(const ActionElementMap& m, const ElementAssignment& a) {
  if (m.elementType == ControllerElementType::Button) return true;
  if (m.axisRange == AxisRange::Full || a.axisRange == AxisRange::Full) return true;
  return m.axisRange == a.axisRange;
}

// Derives the axis type from the other two fields so that they cannot disagree: a button gives
// None, a Full axis Normal, and a half axis Split.
AxisType axisTypeFor(ControllerElementType type, AxisRange range) {
  if (type == ControllerElementType::Button) return AxisType::None;
  return range == AxisRange::Full ? AxisType::Normal : AxisType::Split;
}

const char* elementTypeName(ControllerElementType t) { return t == ControllerElementType::Axis ? "Axis" : "Button"; }
const char* axisRangeName(AxisRange r) {
  switch (r) {
    case AxisRange::Positive: return "Positive";
    case AxisRange::Negative: return "Negative";
    case AxisRange::Full: break;
  }
  // Full leaves the switch and ends here, as would a value outside the enumerators.
  return "Full";
}
const char* poleName(Pole p) { return p == Pole::Negative ? "Negative" : "Positive"; }

// Like the two parsers below, matches the exact spelling, case included, and leaves out untouched
// when it returns false.
bool parseElementType(std::string_view s, ControllerElementType& out) {
  if (s == "Axis") out = ControllerElementType::Axis;
  else if (s == "Button") out = ControllerElementType::Button;
  else return false;
  return true;
}
bool parseAxisRange(std::string_view s, AxisRange& out) {
  if (s == "Full") out = AxisRange::Full;
  else if (s == "Positive") out = AxisRange::Positive;
  else if (s == "Negative") out = AxisRange::Negative;
  else return false;
  return true;
}
bool parsePole(std::string_view s, Pole& out) {
  if (s == "Positive") out = Pole::Positive;
  else if (s == "Negative") out = Pole::Negative;
  else return false;
  return true;
}

// The fields of one binding as text pairs, shared by both text forms.
struct BindingText {
  // The defaults stand in for absent fields. The two ids of -1 are meant to fail the check in
  // applyBinding, so a binding must name its action and element, whereas the default texts parse
  // as valid names.
  int actionId = -1;
  std::string elementType = "Button";
  int elementIdentifierId = -1;
  std::string elementIdentifierName;
  std::string axisRange = "Full";
  std::string axisContribution = "Positive";
  int keyCode = 0;
  int modifierKeyFlags = 0;
  bool invert = false;
};

// Checks everything before touching the map, so a rejected binding leaves no half-filled entry
// behind.
bool applyBinding(ControllerMap& map, const BindingText& b) {
  ElementAssignment a;
  a.actionId = b.actionId;
  a.elementIdentifierId = b.elementIdentifierId;
  a.keyCode = b.keyCode;
  a.modifierKeyFlags = b.modifierKeyFlags;
  a.invert = b.invert;
  // The parsers fill the assignment as they succeed; the assignment is local, so a partial result
  // is simply discarded.
  if (!parseElementType(b.elementType, a.elementType) || !parseAxisRange(b.axisRange, a.axisRange) ||
      !parsePole(b.axisContribution, a.axisContribution) || a.actionId < 0 || a.elementIdentifierId < 0) {
    Log::Warning("Input map: a binding with a bad field (action " + std::to_string(b.actionId) + ", element " +
                 std::to_string(b.elementIdentifierId) + ") was skipped");
    return false;
  }
  map.CreateElementMap(a, b.elementIdentifierName);
  return true;
}
}  // namespace

ControllerMap::ControllerMap(ControllerType type, int controllerId, int categoryId, int layoutId)
    : controllerType_(type), controllerId_(controllerId), categoryId_(categoryId), layoutId_(layoutId), id_(g_nextMapId++) {}

int ControllerMap::nextElementMapId() { return g_nextElementMapId++; }

ActionElementMap& ControllerMap::add() {
  // Each binding has its own allocation, so growing the vector moves only the owning pointers and
  // earlier ActionElementMap pointers stay valid.
  maps_.push_back(std::make_unique<ActionElementMap>());
  auto& m = *maps_.back();
  m.id = nextElementMapId();
  m.owner_ = this;
  return m;
}

// The returned list is a separate vector in the map's order, so a caller can delete bindings while
// walking it, provided it does not use a deleted one again.
std::vector<ActionElementMap*> ControllerMap::AllMaps() const {
  std::vector<ActionElementMap*> out;
  for (const auto& m : maps_) out.push_back(m.get());
  return out;
}

std::vector<ActionElementMap*> ControllerMap::ElementMapsWithAction(int actionId) const {
  std::vector<ActionElementMap*> out;
  for (const auto& m : maps_) {
    if (m->actionId == actionId) out.push_back(m.get());
  }
  return out;
}

std::vector<ActionElementMap*> ControllerMap::ElementMapsWithElement(ControllerElementType type, int elementIdentifierId) const {
  std::vector<ActionElementMap*> out;
  for (const auto& m : maps_) {
    if (m->elementType == type && m->elementIdentifierId == elementIdentifierId) out.push_back(m.get());
  }
  return out;
}

ActionElementMap* ControllerMap::GetElementMap(int elementMapId) const {
  for (const auto& m : maps_) {
    if (m->id == elementMapId) return m.get();
  }
  return nullptr;
}

bool ControllerMap::ContainsAction(int actionId) const { return !ElementMapsWithAction(actionId).empty(); }

// A conflict is another binding in this map on the same element with an overlapping range. The
// action is not compared, so a second binding of the same action on that element is reported too.
std::vector<ActionElementMap*> ControllerMap::ElementAssignmentConflicts(const ElementAssignment& a) const {
  std::vector<ActionElementMap*> out;
  for (const auto& m : maps_) {
    // The binding about to be replaced cannot conflict with its own replacement.
    if (m->id == a.elementMapId) continue;
    if (m->elementType != a.elementType || m->elementIdentifierId != a.elementIdentifierId) continue;
    // On a keyboard the same key with different modifier flags is a different input; for other
    // controllers the flags are ignored.
    if (controllerType_ == ControllerType::Keyboard && m->modifierKeyFlags != a.modifierKeyFlags) continue;
    if (!rangesOverlap(*m, a)) continue;
    out.push_back(m.get());
  }
  return out;
}

bool ControllerMap::DoesElementAssignmentConflict(const ElementAssignment& a) const {
  return !ElementAssignmentConflicts(a).empty();
}

// Updates the binding named by elementMapId in place, keeping its id, address and position, or
// adds one when the map has no such binding.
ActionElementMap* ControllerMap::CreateElementMap(const ElementAssignment& a, std::string_view elementName) {
  ActionElementMap* m = a.elementMapId >= 0 ? GetElementMap(a.elementMapId) : nullptr;
  // An id unknown to this map is not adopted; the new binding takes the next one from the counter.
  if (!m) m = &add();
  m->actionId = a.actionId;
  m->elementType = a.elementType;
  m->elementIdentifierId = a.elementIdentifierId;
  m->elementIdentifierName = std::string(elementName);
  // A button has no halves, so whatever range the assignment carries is stored as Full.
  m->axisRange = a.elementType == ControllerElementType::Button ? AxisRange::Full : a.axisRange;
  // Uses the range just stored, not the one in the assignment, so this line must follow the one
  // above.
  m->axisType = axisTypeFor(a.elementType, m->axisRange);
  m->axisContribution = a.axisContribution;
  m->keyCode = a.keyCode;
  m->modifierKeyFlags = a.modifierKeyFlags;
  m->invert = a.invert;
  return m;
}

bool ControllerMap::ReplaceElementMap(const ElementAssignment& a, std::string_view elementName) {
  // Without this test CreateElementMap would add a binding for an unknown id instead of reporting
  // failure.
  if (!GetElementMap(a.elementMapId)) return false;
  CreateElementMap(a, elementName);
  return true;
}

ActionElementMap* ControllerMap::AddCopy(const ActionElementMap& source) {
  auto& m = add();
  // The assignment below overwrites every field, including id and owner, so the new id is kept
  // aside and both are put back. Otherwise two bindings would share an id and the copy would point
  // to the source's map.
  const int id = m.id;
  m = source;
  m.id = id;
  m.owner_ = this;
  return &m;
}

bool ControllerMap::DeleteElementMap(int elementMapId) {
  auto it = std::find_if(maps_.begin(), maps_.end(), [&](const auto& m) { return m->id == elementMapId; });
  if (it == maps_.end()) return false;
  // Destroys the binding, so pointers to it obtained earlier dangle from here on.
  maps_.erase(it);
  return true;
}

int ControllerMap::DeleteElementMapsWithAction(int actionId) {
  const auto before = maps_.size();
  std::erase_if(maps_, [&](const auto& m) { return m->actionId == actionId; });
  // The drop in size is the number removed; 0 means that no binding used the action.
  return static_cast<int>(before - maps_.size());
}

void ControllerMap::ClearElementMaps() { maps_.clear(); }

// Makes an independent map for the same controller, category and layout. The copy and its bindings
// all receive new ids, so an id taken from the original does not find its counterpart in the
// clone.
std::unique_ptr<ControllerMap> ControllerMap::Clone() const {
  auto copy = std::make_unique<ControllerMap>(controllerType_, controllerId_, categoryId_, layoutId_);
  copy->enabled = enabled;
  copy->hardwareGuid = hardwareGuid;
  for (const auto& m : maps_) copy->AddCopy(*m);
  return copy;
}

std::string ControllerMap::ToXml() const {
  tinyxml2::XMLDocument doc;
  auto* root = doc.NewElement("ControllerMap");
  // The document owns its nodes, so nothing here is freed by hand; attributes can still be added
  // after the insertion.
  doc.InsertEndChild(root);
  root->SetAttribute("dataVersion", 1);
  // tinyxml2 needs a terminated C string, hence the temporary std::string; it lives until the call
  // has copied the text.
  root->SetAttribute("controllerType", std::string(ControllerTypeName(controllerType_)).c_str());
  root->SetAttribute("categoryId", categoryId_);
  root->SetAttribute("layoutId", layoutId_);
  root->SetAttribute("enabled", enabled);
  root->SetAttribute("hardwareGuid", hardwareGuid.ToString().c_str());
  for (const auto& m : maps_) {
    auto* e = doc.NewElement("ActionElementMap");
    e->SetAttribute("actionId", m->actionId);
    // Enumerators are written as names, which the parsers above must accept again; a new
    // enumerator needs both sides changed.
    e->SetAttribute("elementType", elementTypeName(m->elementType));
    e->SetAttribute("elementIdentifierId", m->elementIdentifierId);
    e->SetAttribute("elementIdentifierName", m->elementIdentifierName.c_str());
    e->SetAttribute("axisRange", axisRangeName(m->axisRange));
    e->SetAttribute("axisContribution", poleName(m->axisContribution));
    e->SetAttribute("keyCode", m->keyCode);
    e->SetAttribute("modifierKeyFlags", m->modifierKeyFlags);
    e->SetAttribute("invert", m->invert);
    root->InsertEndChild(e);
  }
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  return printer.CStr();
}

std::unique_ptr<ControllerMap> ControllerMap::CreateFromXml(ControllerType type, std::string_view xml) {
  tinyxml2::XMLDocument doc;
  // The length is passed along because a string_view need not end in a null character.
  if (xml.empty() || doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    Log::Warning("Input map: the XML text does not parse");
    return nullptr;
  }
  const auto* root = doc.FirstChildElement("ControllerMap");
  if (!root) {
    Log::Warning("Input map: the XML text has no ControllerMap element");
    return nullptr;
  }
  // A later format may mean its fields differently: better the defaults than a wrong reading.
  if (const tinyxml2::XMLAttribute* version = root->FindAttribute("dataVersion")) {
    int number = 0;
    // A map without the attribute is accepted, but one that is present must read as exactly 1: "2"
    // and "abc" are both refused.
    if (version->QueryIntValue(&number) != tinyxml2::XML_SUCCESS || number != 1) {
      Log::Warning(std::string("Input map: the XML map has data version '") + version->Value() + "', which is not read here");
      return nullptr;
    }
  }
  const char* typeName = root->Attribute("controllerType");
  // A missing type is refused just like a different one, so bindings are not read for the wrong
  // kind of controller.
  if (!typeName || ParseControllerType(typeName) != type) {
    Log::Warning(std::string("Input map: the XML map is for controller type '") + (typeName ? typeName : "") + "', not " +
                 std::string(ControllerTypeName(type)));
    return nullptr;
  }
  // The text carries no controller id, so the map starts with 0.
  auto map = std::make_unique<ControllerMap>(type, 0, root->IntAttribute("categoryId", 0), root->IntAttribute("layoutId", 0));
  map->enabled = root->BoolAttribute("enabled", true);
  // An absent or unreadable GUID becomes a default Guid and does not reject the map.
  if (const char* g = root->Attribute("hardwareGuid")) map->hardwareGuid = Guid::Parse(g).value_or(Guid());
  for (const auto* e = root->FirstChildElement("ActionElementMap"); e; e = e->NextSiblingElement("ActionElementMap")) {
    BindingText b;
    b.actionId = e->IntAttribute("actionId", -1);
    // Attribute returns null when absent, and a std::string must not be assigned from null; the
    // BindingText default then stays.
    if (const char* s = e->Attribute("elementType")) b.elementType = s;
    b.elementIdentifierId = e->IntAttribute("elementIdentifierId", -1);
    if (const char* s = e->Attribute("elementIdentifierName")) b.elementIdentifierName = s;
    if (const char* s = e->Attribute("axisRange")) b.axisRange = s;
    if (const char* s = e->Attribute("axisContribution")) b.axisContribution = s;
    b.keyCode = e->IntAttribute("keyCode", 0);
    b.modifierKeyFlags = e->IntAttribute("modifierKeyFlags", 0);
    b.invert = e->BoolAttribute("invert", false);
    // The result is ignored on purpose: a bad binding is logged and skipped, and the remaining
    // ones still load.
    applyBinding(*map, b);
  }
  return map;
}

std::string ControllerMap::ToJson() const {
  nlohmann::json j;
  j["dataVersion"] = 1;
  j["controllerType"] = std::string(ControllerTypeName(controllerType_));
  j["categoryId"] = categoryId_;
  j["layoutId"] = layoutId_;
  j["enabled"] = enabled;
  j["hardwareGuid"] = hardwareGuid.ToString();
  // Creating the array first makes a map without bindings write an empty list instead of leaving
  // the key out.
  j["bindings"] = nlohmann::json::array();
  for (const auto& m : maps_) {
    j["bindings"].push_back({{"actionId", m->actionId},
                             {"elementType", elementTypeName(m->elementType)},
                             {"elementIdentifierId", m->elementIdentifierId},
                             {"elementIdentifierName", m->elementIdentifierName},
                             {"axisRange", axisRangeName(m->axisRange)},
                             {"axisContribution", poleName(m->axisContribution)},
                             {"keyCode", m->keyCode},
                             {"modifierKeyFlags", m->modifierKeyFlags},
                             {"invert", m->invert}});
  }
  return j.dump(2);
}

std::unique_ptr<ControllerMap> ControllerMap::CreateFromJson(ControllerType type, std::string_view text) {
  // Parsing without exceptions marks a syntax error as a discarded value, tested on the next line
  // together with a root that is not an object.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("Input map: the JSON text does not parse");
    return nullptr;
  }
  const std::string typeName = j.value("controllerType", std::string());
  if (ParseControllerType(typeName) != type) {
    Log::Warning("Input map: the JSON map is for controller type '" + typeName + "', not " + std::string(ControllerTypeName(type)));
    return nullptr;
  }
  // In this block a field of the wrong type throws and the whole map is given up, while a
  // well-typed but unknown name, such as an axisRange of "Half", costs only its own binding.
  try {
    auto map = std::make_unique<ControllerMap>(type, 0, j.value("categoryId", 0), j.value("layoutId", 0));
    map->enabled = j.value("enabled", true);
    map->hardwareGuid = Guid::Parse(j.value("hardwareGuid", std::string())).value_or(Guid());
    // The conditional yields a temporary, whose life the const reference extends over the loop.
    // Missing bindings, or bindings that are not an array, give an empty map.
    const auto& bindings = j.contains("bindings") && j["bindings"].is_array() ? j["bindings"] : nlohmann::json::array();
    for (const auto& e : bindings) {
      // value() throws on anything but an object, so a stray entry is passed over here before it
      // can end the whole load.
      if (!e.is_object()) continue;
      BindingText b;
      b.actionId = e.value("actionId", -1);
      // The default already in b serves as the fallback, so an absent field means the same as in
      // the XML form.
      b.elementType = e.value("elementType", b.elementType);
      b.elementIdentifierId = e.value("elementIdentifierId", -1);
      b.elementIdentifierName = e.value("elementIdentifierName", std::string());
      b.axisRange = e.value("axisRange", b.axisRange);
      b.axisContribution = e.value("axisContribution", b.axisContribution);
      b.keyCode = e.value("keyCode", 0);
      b.modifierKeyFlags = e.value("modifierKeyFlags", 0);
      b.invert = e.value("invert", false);
      applyBinding(*map, b);
    }
    return map;
  } catch (const nlohmann::json::exception& ex) {
    Log::Warning(std::string("Input map: a JSON field has the wrong type: ") + ex.what());
    return nullptr;
  }
}

}  // namespace engine
