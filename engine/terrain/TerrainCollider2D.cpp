/*
 * Hands the terrain's convex pieces and its open chain to the shape builder as offset points, and
 * folds the unoffset points of both into one hash.
 */
#include "engine/terrain/TerrainCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(TerrainCollider2D, Collider2D);

void TerrainCollider2D::Fields(FieldIO& io) { Collider2D::Fields(io); }

void TerrainCollider2D::BuildShapes(ShapeBuilder& builder) const {
  // Refusals are counted so that a bad piece does not stop the others and one warning covers them
  // all.
  std::size_t refused = 0;
  for (const auto& piece : pieces) {
    if (!builder.AddPolygon(OffsetPoints(piece))) ++refused;
  }
  if (chain.size() >= 2 && !builder.AddChain(OffsetPoints(chain), false)) ++refused;
  if (refused > 0) {
    Log::Warning("Terrain on \"" + gameObject().name + "\": " + std::to_string(refused) +
                     " part(s) of its outline enclose no area and have no shape",
                 &gameObject());
  }
}

std::uint64_t TerrainCollider2D::ShapeHash() const {
  std::uint64_t h = PointsHash(chain);
  for (const auto& piece : pieces) {
    // The corner count marks where a piece starts: the same seven points split 3 and 4 or 4 and 3
    // feed different values to the hash.
    const float size = static_cast<float>(piece.size());
    h = HashFloats(h, &size, 1);
    for (Vector2 p : piece) {
      const float values[] = {p.x, p.y};
      h = HashFloats(h, values, 2);
    }
  }
  return h;
}

}  // namespace engine
