#include "services/CustomGlyphData.h"

#include <optional>

#include "engine/core/FieldIO.h"

namespace Velmora {

// The GUID is stored as its text.
void CustomGlyphData::Fields(engine::FieldIO& io) {
  ControllerGlyphData::Fields(io);
  std::string text = hardwareGuid.ToString();
  io.Field("serializedGuid", text);
  if (!io.reading()) return;
  if (std::optional<engine::Guid> parsed = engine::Guid::Parse(text)) {
    hardwareGuid = *parsed;
  } else {
    io.Error(io.path() + "/serializedGuid", "\"" + text + "\" is not a GUID; the empty GUID is kept");
  }
}

}  // namespace Velmora

using Velmora::CustomGlyphData;
ENGINE_REGISTER_DATA_ASSET(CustomGlyphData);
