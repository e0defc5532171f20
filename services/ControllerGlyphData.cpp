/*
 * Serializes a controller's glyph entries and picks the sprite for an element. The lookup goes by
 * element id first, then by how the element is used: as a button, a full axis or one half of an
 * axis.
 */
#include "services/ControllerGlyphData.h"

#include "engine/core/FieldIO.h"

namespace Velmora {

namespace {
// Turns an empty sprite into nullptr, so callers have a single test for a missing picture.
const engine::Sprite* set(const engine::Sprite& sprite) { return sprite.empty() ? nullptr : &sprite; }
}  // namespace

void ControllerGlyphData::GlyphEntry::Fields(engine::FieldIO& io) {
  io.Field("name", name);
  io.Field("elementIdentifierId", elementIdentifierId);
  io.Field("glyph", glyph);
  io.Field("glyphFull", glyphFull);
  io.Field("glyphPositive", glyphPositive);
  io.Field("glyphNegative", glyphNegative);
}

void ControllerGlyphData::Fields(engine::FieldIO& io) { io.Field("glyphs", glyphs); }

const engine::Sprite* ControllerGlyphData::GetGlyph(int elementIdentifierId, engine::AxisType axisType,
                                                    engine::AxisRange axisRange) const {
  if (!HasGuidAssigned() || HasEmptyEntries()) return nullptr;
  for (const GlyphEntry& entry : glyphs) {
    // The first entry with the id decides the answer; a later duplicate is not tried, even if this
    // one has no picture.
    if (entry.elementIdentifierId != elementIdentifierId) continue;
    if (axisType == engine::AxisType::None) return set(entry.glyph);
    switch (axisRange) {
      case engine::AxisRange::Full:
        return set(entry.glyphFull);
      case engine::AxisRange::Positive:
        // A half axis without its own picture falls back to the plain glyph. The full range has no
        // such fallback and gives nullptr.
        return set(entry.glyphPositive) ? set(entry.glyphPositive) : set(entry.glyph);
      case engine::AxisRange::Negative:
        return set(entry.glyphNegative) ? set(entry.glyphNegative) : set(entry.glyph);
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace Velmora
