#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The plane geometry a terrain path needs, once, when it is built: corner smoothing, outlines
// into triangles and convex pieces, clipping to the fill's texture cells, and the side each
// segment faces. Pure functions of their input, so they are tested on their own.
class TerrainGeometry {
 public:
  // Box2D's limit on a polygon's corners.
  static constexpr std::size_t k_MaxPieceCorners = 8;

  // The points with repeats (closer than a hundredth of a unit) dropped, and for a closed path
  // the last point too when it repeats the first.
  static std::vector<Vector2> Clean(const std::vector<Vector2>& points, bool closed);
  // Every corner rounded off by a curve of a few segments, from `radius` before the corner to
  // `radius` after it (less on short segments, so two rounds never meet); straights stay
  // straight and an open path keeps its ends.
  static std::vector<Vector2> Smooth(const std::vector<Vector2>& points, bool closed, float radius = 0.5f,
                                     int segmentsPerCorner = 4);
  // Twice the signed area: positive when the outline runs anticlockwise.
  static float SignedArea2(const std::vector<Vector2>& outline);
  // Triangles (index triples into the outline) covering a simple outline of either winding.
  // An outline that crosses itself still gives triangles, though not a faithful cover.
  static std::vector<std::array<std::size_t, 3>> Triangulate(const std::vector<Vector2>& outline);
  // Convex, anticlockwise pieces of at most k_MaxPieceCorners corners covering the outline:
  // its triangles merged across shared sides while the union stays convex.
  static std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline);
  // The part of a convex polygon inside an axis-aligned rectangle (empty when none is).
  static std::vector<Vector2> ClipToRect(const std::vector<Vector2>& polygon, const Rect& rect);
  // The outward normal of every segment of the path (segment i runs from point i to i + 1, the
  // last one of a closed path back to point 0). A closed path's outside is away from its area;
  // an open path's is the side that faces up on the whole (ground is walked on from above).
  static std::vector<Vector2> OutwardNormals(const std::vector<Vector2>& path, bool closed);
};

}  // namespace engine
