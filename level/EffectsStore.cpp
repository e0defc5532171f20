/*
 * Turns a hazard's name into a particle system and a particle count. The name goes through a fixed
 * table to an index, and the index into the effects list set up in the scene. The order of that
 * list is therefore part of the contract: moving an entry changes the effect of each hazard that
 * shares its index.
 */
#include "level/EffectsStore.h"

#include <array>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

namespace {
struct NamedEffect {
  std::string_view name;
  int index;
  int particles;
};

constexpr std::array<NamedEffect, 16> k_NamedEffects = {{
    {"MagmaFerr", 0, 30},
    {"Magma_Blob", 0, 30},
    {"AcidFerr", 1, 30},
    {"TarGoopFerr", 2, 30},
    {"ToxicSludgeFerr", 3, 30},
    {"Anchor", 4, 20},
    {"Lasers_Trip_tile", 4, 20},
    {"Saw", 5, 2},
    {"SpikesFerr", 5, 2},
    {"RebarFerr", 5, 2},
    {"Fan", 5, 2},
    {"HotRivet", 5, 2},
    {"Drone", 5, 2},
    {"FlyingHotCoals", 7, 2},
    {"CoalPileFerr", 7, 2},
    {"Fire", 8, 10},
}};

constexpr int k_FallbackIndex = 5;
constexpr int k_FallbackParticles = 20;
}  // namespace

void EffectsStore::Fields(engine::FieldIO& io) { io.Field("effects", effects); }

std::pair<int, int> EffectsStore::EffectIndexFor(std::string_view hazardName) {
  for (const NamedEffect& entry : k_NamedEffects) {
    if (entry.name == hazardName) return {entry.index, entry.particles};
  }
  // An unlisted name gets the same effect as "Saw", but with 20 particles instead of 2.
  return {k_FallbackIndex, k_FallbackParticles};
}

std::pair<engine::ParticleSystem*, int> EffectsStore::GetEffect(std::string_view hazardName) const {
  const auto [index, particles] = EffectIndexFor(hazardName);
  // The count still belongs to the name when the index falls back: with six effects, "Fire" asks
  // for index 8 and gets entry 5 with 10 particles.
  return {GetEffect(index), particles};
}

engine::ParticleSystem* EffectsStore::GetEffect(int index) const {
  if (index < 0 || index >= static_cast<int>(effects.size())) index = k_FallbackIndex;
  // A list too short even for the fallback is an authoring fault: no effect rather than a crash.
  if (index >= static_cast<int>(effects.size())) {
    engine::Log::Error("EffectsStore has " + std::to_string(effects.size()) +
                           " effects; it needs at least 9 (indices 0 to 8)",
                       this);
    return nullptr;
  }
  return effects[static_cast<std::size_t>(index)].get();
}

ENGINE_REGISTER_COMPONENT(EffectsStore);
