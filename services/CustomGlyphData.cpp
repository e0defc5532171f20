/*
 * Adds the set's own GUID to the shared glyph fields and registers the class as a data asset.
 */
#include "services/CustomGlyphData.h"

#include "engine/core/FieldIO.h"

namespace Velmora {

void CustomGlyphData::Fields(engine::FieldIO& io) {
  ControllerGlyphData::Fields(io);
  io.Field("hardwareGuid", hardwareGuid);
}

}  // namespace Velmora

using Velmora::CustomGlyphData;
ENGINE_REGISTER_DATA_ASSET(CustomGlyphData);
