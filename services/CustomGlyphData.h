#pragma once

#include <string>

#include "services/ControllerGlyphData.h"
#include "services/SerializableGuid.h"

namespace Velmora {

// Glyphs for a controller the game defines itself (the touch controller), keyed by a GUID
// written in the asset.
class CustomGlyphData : public ControllerGlyphData {
 public:
  SerializableGuid hardwareGuid;

  void Fields(engine::FieldIO& io) override;
  engine::Guid GetHardwareGuid() const override { return hardwareGuid.guid; }
  // Every GUID has a text, the empty one too (all zeros): a custom set always counts as keyed.
  bool HasGuidAssigned() const override { return hardwareGuid.ToString() != std::string(); }
};

}  // namespace Velmora
