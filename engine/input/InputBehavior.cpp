/*
 * Saves one behaviour's settings as XML or JSON and reads them back over an existing object. Both
 * imports treat the current values as defaults, so a document may hold only the settings it wants
 * to change. They ignore the stored id and dataVersion. They differ on a value of the wrong type:
 * XML keeps the current setting, while JSON refuses the whole document.
 */
#include "engine/input/InputBehavior.h"

#include <tinyxml2.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

std::string InputBehavior::ToXml() const {
  tinyxml2::XMLDocument doc;
  auto* root = doc.NewElement("InputBehavior");
  doc.InsertEndChild(root);
  root->SetAttribute("dataVersion", 1);
  root->SetAttribute("id", id);
  root->SetAttribute("name", name.c_str());
  root->SetAttribute("joystickAxisSensitivity", joystickAxisSensitivity);
  root->SetAttribute("mouseXYAxisSensitivity", mouseXYAxisSensitivity);
  root->SetAttribute("digitalAxisGravity", digitalAxisGravity);
  root->SetAttribute("digitalAxisSensitivity", digitalAxisSensitivity);
  root->SetAttribute("digitalAxisSnap", digitalAxisSnap);
  root->SetAttribute("buttonDeadZone", buttonDeadZone);
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  // The printer owns this buffer; the returned string copies it before the printer goes away.
  return printer.CStr();
}

bool InputBehavior::ImportXml(std::string_view xml) {
  tinyxml2::XMLDocument doc;
  const tinyxml2::XMLElement* e = nullptr;
  // Text that parses but has no InputBehavior element at the top leaves e null too, and so fails
  // the same way.
  if (!xml.empty() && doc.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS) e = doc.FirstChildElement("InputBehavior");
  if (!e) {
    Log::Warning("Input behaviour '" + name + "': the XML text does not parse");
    return false;
  }
  if (const char* n = e->Attribute("name")) name = n;
  // The second argument is returned when the attribute is absent or is not a number, so the
  // current setting survives.
  joystickAxisSensitivity = e->FloatAttribute("joystickAxisSensitivity", joystickAxisSensitivity);
  mouseXYAxisSensitivity = e->FloatAttribute("mouseXYAxisSensitivity", mouseXYAxisSensitivity);
  digitalAxisGravity = e->FloatAttribute("digitalAxisGravity", digitalAxisGravity);
  digitalAxisSensitivity = e->FloatAttribute("digitalAxisSensitivity", digitalAxisSensitivity);
  digitalAxisSnap = e->BoolAttribute("digitalAxisSnap", digitalAxisSnap);
  buttonDeadZone = e->FloatAttribute("buttonDeadZone", buttonDeadZone);
  return true;
}

std::string InputBehavior::ToJson() const {
  // Each entry is a pair that starts with a string, which makes the library build an object rather
  // than an array.
  nlohmann::json j{{"dataVersion", 1},
                   {"id", id},
                   {"name", name},
                   {"joystickAxisSensitivity", joystickAxisSensitivity},
                   {"mouseXYAxisSensitivity", mouseXYAxisSensitivity},
                   {"digitalAxisGravity", digitalAxisGravity},
                   {"digitalAxisSensitivity", digitalAxisSensitivity},
                   {"digitalAxisSnap", digitalAxisSnap},
                   {"buttonDeadZone", buttonDeadZone}};
  return j.dump(2);
}

bool InputBehavior::ImportJson(std::string_view text) {
  // With exceptions turned off, damaged text comes back as a discarded value instead of throwing.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("Input behaviour '" + name + "': the JSON text does not parse");
    return false;
  }
  // The fields are read into a copy because value() throws on a wrong type. If digitalAxisSnap
  // held a string, the name and four numbers would already have been read, yet this object would
  // stay as it was.
  InputBehavior copy = *this;
  try {
    copy.name = j.value("name", name);
    copy.joystickAxisSensitivity = j.value("joystickAxisSensitivity", joystickAxisSensitivity);
    copy.mouseXYAxisSensitivity = j.value("mouseXYAxisSensitivity", mouseXYAxisSensitivity);
    copy.digitalAxisGravity = j.value("digitalAxisGravity", digitalAxisGravity);
    copy.digitalAxisSensitivity = j.value("digitalAxisSensitivity", digitalAxisSensitivity);
    copy.digitalAxisSnap = j.value("digitalAxisSnap", digitalAxisSnap);
    copy.buttonDeadZone = j.value("buttonDeadZone", buttonDeadZone);
  } catch (const nlohmann::json::exception& ex) {
    Log::Warning("Input behaviour '" + name + "': a JSON field has the wrong type: " + ex.what());
    return false;
  }
  *this = copy;
  return true;
}

}  // namespace engine
