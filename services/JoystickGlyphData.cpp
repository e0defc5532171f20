/*
 * Stores a glyph set's joystick definition as GUID text and resolves it again through the input
 * configuration on reading. Setup and Validate then use the resolved definition to fill or check
 * the entries, and do nothing without one.
 */
#include "services/JoystickGlyphData.h"

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace Velmora {

void JoystickGlyphData::Fields(engine::FieldIO& io) {
  ControllerGlyphData::Fields(io);
  std::string text = joystick ? joystick->guid.ToString() : std::string();
  io.Field("joystick", text);
  // When writing, the text is already out; when reading, an empty text leaves the definition as it
  // was and reports no error.
  if (!io.reading() || text.empty()) return;
  const std::optional<engine::Guid> guid = engine::Guid::Parse(text);
  engine::InputSystem* input = engine::InputSystem::Get();
  const engine::HardwareJoystickDefinition* definition =
      guid && input ? input->configuration().FindJoystickDefinition(*guid) : nullptr;
  if (definition) {
    joystick = *definition;
  } else {
    // With no definition HasGuidAssigned is false, so GetGlyph returns nullptr even though entries
    // were read.
    joystick.reset();
    io.Error(io.path() + "/joystick",
             "no joystick definition has the GUID \"" + text + "\"; the set has no glyphs");
  }
}

void JoystickGlyphData::Setup() {
  if (!joystick) return;
  // Existing entries go, along with any pictures assigned to them, so running this on a finished
  // set empties its artwork.
  glyphs.clear();
  for (const engine::ControllerElement& element : joystick->elements)
    glyphs.emplace_back(element.id, element.name);
}

bool JoystickGlyphData::Validate() {
  if (!joystick) return true;
  for (GlyphEntry& entry : glyphs) {
    const engine::ControllerElement* element = joystick->FindElement(entry.elementIdentifierId);
    if (!element) {
      engine::Log::Write(
          engine::LogLevel::Error,
          "Joystick (" + joystick->controllerName + ") Element is null for glyph " + entry.name, name());
      return false;
    }
    // Entries before a failing one keep their refreshed names, even though the result is false.
    entry.name = element->name;
  }
  return true;
}

}  // namespace Velmora

using Velmora::JoystickGlyphData;
ENGINE_REGISTER_DATA_ASSET(JoystickGlyphData);
