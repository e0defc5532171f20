/*
 * Finds the glyph picture for a controller element in sets that load in the background. Each call
 * reaches the sets through state(), which on first use adds their holder to the current engine and
 * starts the load. The load callback appends to the same list that the lookups scan.
 */
#include "ui/ControllerSpriteMap.h"

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "services/ControllerGlyphData.h"

// Held by the engine, so that each run (and each test's engine) loads its own sets.
struct ControllerSpriteMap::State : engine::EngineSystem {
  std::vector<std::shared_ptr<const Velmora::ControllerGlyphData>> k_ControllerGlyphs;
  engine::Task<std::vector<std::shared_ptr<Velmora::ControllerGlyphData>>> loading;
};

ControllerSpriteMap::State& ControllerSpriteMap::state() {
  engine::Engine& engine = engine::Engine::Current();
  if (auto* s = engine.GetSystem<State>()) return *s;
  State& s = engine.AddSystem(std::make_unique<State>());
  // The callback outlives this call, so it holds a pointer to the heap object the engine owns, not
  // to anything on the stack.
  State* held = &s;
  s.loading = engine::Assets::LoadAssetsAsync<Velmora::ControllerGlyphData>(
      k_Address, [held](const std::shared_ptr<Velmora::ControllerGlyphData>& set) {
        held->k_ControllerGlyphs.push_back(set);
      });
  return s;
}

const std::vector<std::shared_ptr<const Velmora::ControllerGlyphData>>& ControllerSpriteMap::ControllerGlyphs() {
  return state().k_ControllerGlyphs;
}

bool ControllerSpriteMap::IsLoaded() { return state().loading.IsDone(); }

const engine::Sprite* ControllerSpriteMap::GetGlyph(const engine::Guid& controllerGuid, int elementIdentifierId,
                                                    engine::AxisType axisType, engine::AxisRange axisRange) {
  for (const auto& set : state().k_ControllerGlyphs) {
    // The first set with a matching GUID decides the result, even when it has no glyph for the
    // element; a later set with the same GUID is not asked.
    if (set && set->GetHardwareGuid() == controllerGuid) return set->GetGlyph(elementIdentifierId, axisType, axisRange);
  }
  return nullptr;
}

std::string ControllerSpriteMap::GetSpriteName(const engine::Guid& controllerGuid, int elementIdentifierId,
                                               engine::AxisType axisType, engine::AxisRange axisRange) {
  const engine::Sprite* glyph = GetGlyph(controllerGuid, elementIdentifierId, axisType, axisRange);
  if (!glyph || glyph->empty()) return std::string();
  if (!glyph->name.empty()) return glyph->name;
  // A path such as "pads/south.png" yields "south".
  return std::filesystem::path(glyph->path).stem().string();
}
