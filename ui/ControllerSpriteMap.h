#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/AxisRange.h"
#include "engine/input/AxisType.h"
#include "engine/input/Guid.h"
#include "engine/render/Sprite.h"

namespace Velmora {
class ControllerGlyphData;
}

// The loaded glyph sets and the lookups the glyph text makes of them. Loading of every set with
// the asset label starts on first use; a lookup made before a set has arrived finds nothing
// in it. The sets belong to the running engine.
class ControllerSpriteMap {
 public:
  static constexpr const char* k_Address = "ControllerGlyphs";

  // The sets in the order they arrived.
  static const std::vector<std::shared_ptr<const Velmora::ControllerGlyphData>>& ControllerGlyphs();
  // Whether the label's loading has finished (every set has arrived or failed).
  static bool IsLoaded();

  // The picture of the first set keyed by the GUID, or nullptr. It lives as long as the engine.
  static const engine::Sprite* GetGlyph(const engine::Guid& controllerGuid, int elementIdentifierId,
                                        engine::AxisType axisType, engine::AxisRange axisRange);
  // The name of that picture (its own name, else its file's name without extension), or the empty text.
  static std::string GetSpriteName(const engine::Guid& controllerGuid, int elementIdentifierId,
                                   engine::AxisType axisType, engine::AxisRange axisRange);

  struct State;

 private:
  static State& state();
};
