#pragma once

#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/input/AxisRange.h"
#include "engine/input/AxisType.h"
#include "engine/input/Guid.h"
#include "engine/render/Sprite.h"

namespace Velmora {

// The button-prompt pictures of one controller model, by element id; the glyph text finds the
// set whose hardware GUID is the controller's.
class ControllerGlyphData : public engine::DataAsset {
 public:
  // One element's pictures; any of them may be unset (an empty sprite).
  struct GlyphEntry {
    std::string name;
    int elementIdentifierId = 0;
    engine::Sprite glyph;
    engine::Sprite glyphFull;
    engine::Sprite glyphPositive;
    engine::Sprite glyphNegative;

    GlyphEntry() = default;
    GlyphEntry(int elementId, std::string elementName)
        : name(std::move(elementName)), elementIdentifierId(elementId) {}
    void Fields(engine::FieldIO& io);
  };

  std::vector<GlyphEntry> glyphs;

  void Fields(engine::FieldIO& io) override;

  virtual engine::Guid GetHardwareGuid() const = 0;
  virtual bool HasGuidAssigned() const { return false; }
  // The picture for an element read as a button (axis type None) or as an axis of a range;
  // nullptr for nothing. It lives as long as this asset.
  virtual const engine::Sprite* GetGlyph(int elementIdentifierId, engine::AxisType axisType,
                                         engine::AxisRange axisRange) const;
  bool HasEmptyEntries() const { return glyphs.empty(); }
};

}  // namespace Velmora
