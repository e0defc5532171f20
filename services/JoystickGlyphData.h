#pragma once

#include <optional>

#include "engine/input/HardwareJoystickDefinition.h"
#include "services/ControllerGlyphData.h"

namespace Velmora {

// Glyphs for a controller model the input library knows, keyed by its definition's GUID.
class JoystickGlyphData : public ControllerGlyphData {
 public:
  // Authored as the definition's GUID, found in the input configuration when the asset is read.
  std::optional<engine::HardwareJoystickDefinition> joystick;

  void Fields(engine::FieldIO& io) override;
  engine::Guid GetHardwareGuid() const override { return joystick ? joystick->guid : engine::Guid(); }
  bool HasGuidAssigned() const override { return joystick.has_value(); }

  // Authoring: one entry per element of the definition, in its order, without pictures.
  void Setup();
  // Authoring check: names refreshed from the definition; stops at the first unknown id with an
  // error. False when it stopped.
  bool Validate();
};

}  // namespace Velmora
