/*
 * Turns a terrain path into usable geometry: tidied and rounded points, convex pieces, clipped
 * polygons and a normal for each segment. ConvexPieces builds on Triangulate, which uses the sign
 * of SignedArea2 to walk the outline anticlockwise; OutwardNormals uses the same sign to tell
 * inside from outside. Triangles and pieces stay lists of indices into the outline until the end,
 * so shared corners match exactly rather than by comparing floats. No state is kept between calls.
 */
#include "engine/terrain/TerrainGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {

constexpr float k_RepeatDistance = 0.01f;
// Compared with cross products, which are doubled areas, so it is not a distance like the constant
// above.
constexpr float k_Epsilon = 1e-6f;

float cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Twice the signed area of the triangle o, a, b: positive when the path turns left at a, negative
// when it turns right, near zero when the three are in line.
float cross(Vector2 o, Vector2 a, Vector2 b) { return cross(a - o, b - o); }

bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Anticlockwise triangle; points on its sides count as inside, so an ear never swallows one.
  return cross(a, b, p) >= -k_Epsilon && cross(b, c, p) >= -k_Epsilon && cross(c, a, p) >= -k_Epsilon;
}

// Looks for a right turn at each corner of an anticlockwise ring. Corners in line pass, so pieces
// may keep points along a straight side.
bool convex(const std::vector<Vector2>& polygon) {
  const std::size_t n = polygon.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < -k_Epsilon) return false;
  }
  return true;
}

}  // namespace

std::vector<Vector2> TerrainGeometry::Clean(const std::vector<Vector2>& points, bool closed) {
  std::vector<Vector2> out;
  out.reserve(points.size());
  for (Vector2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Measured from the last point kept, not the last one read, so a dense run is thinned rather
    // than lost: of 0, 0.006 and 0.012 along a line, the first and last stay.
    if (!out.empty() && Vector2::Distance(out.back(), p) < k_RepeatDistance) continue;
    out.push_back(p);
  }
  if (closed) {
    while (out.size() > 1 && Vector2::Distance(out.back(), out.front()) < k_RepeatDistance) out.pop_back();
  }
  return out;
}

std::vector<Vector2> TerrainGeometry::Smooth(const std::vector<Vector2>& points, bool closed, float radius,
                                             int segmentsPerCorner) {
  const std::size_t n = points.size();
  // Written as a negated comparison so that a radius that is not a number also returns the points
  // unchanged.
  if (n < 3 || segmentsPerCorner < 1 || !(radius > 0.0f)) return points;
  std::vector<Vector2> out;
  out.reserve(n * static_cast<std::size_t>(segmentsPerCorner + 1));
  for (std::size_t i = 0; i < n; ++i) {
    const bool end = !closed && (i == 0 || i + 1 == n);
    if (end) {
      out.push_back(points[i]);
      continue;
    }
    const Vector2 corner = points[i];
    const Vector2 before = points[(i + n - 1) % n];
    const Vector2 after = points[(i + 1) % n];
    const float lengthBefore = Vector2::Distance(before, corner);
    const float lengthAfter = Vector2::Distance(after, corner);
    if (lengthBefore < 1e-6f || lengthAfter < 1e-6f) {
      out.push_back(corner);
      continue;
    }
    // Each corner takes at most 40% of a side, so the cuts from both ends leave at least a fifth
    // of it straight and never cross. With radius 1 and sides of 2 and 5 the cut is 0.8.
    const float cut = std::min({radius, lengthBefore * 0.4f, lengthAfter * 0.4f});
    const Vector2 from = corner + (before - corner) * (cut / lengthBefore);
    const Vector2 to = corner + (after - corner) * (cut / lengthAfter);
    // A quadratic curve with the corner as its control point: tangent to both straights.
    for (int k = 0; k <= segmentsPerCorner; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(segmentsPerCorner);
      out.push_back(from * ((1 - t) * (1 - t)) + corner * (2 * t * (1 - t)) + to * (t * t));
    }
  }
  return out;
}

// Twice the enclosed area, positive for an anticlockwise outline: the unit square walked that way
// gives 2.
float TerrainGeometry::SignedArea2(const std::vector<Vector2>& outline) {
  float area = 0.0f;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) area += cross(outline[i], outline[(i + 1) % n]);
  return area;
}

// Returns index triples into the outline, each anticlockwise whichever way the outline runs. There
// are at most n - 2 of them, fewer when flat corners are dropped.
std::vector<std::array<std::size_t, 3>> TerrainGeometry::Triangulate(const std::vector<Vector2>& outline) {
  std::vector<std::array<std::size_t, 3>> triangles;
  const std::size_t n = outline.size();
  if (n < 3) return triangles;
  // Ear clipping over an anticlockwise index ring.
  std::vector<std::size_t> ring(n);
  for (std::size_t i = 0; i < n; ++i) ring[i] = i;
  if (SignedArea2(outline) < 0.0f) std::reverse(ring.begin(), ring.end());
  triangles.reserve(n - 2);
  while (ring.size() > 3) {
    const std::size_t m = ring.size();
    std::size_t ear = m;
    float bestCross = -1.0f;
    std::size_t fallback = 0;
    for (std::size_t i = 0; i < m && ear == m; ++i) {
      const Vector2 a = outline[ring[(i + m - 1) % m]];
      const Vector2 b = outline[ring[i]];
      const Vector2 c = outline[ring[(i + 1) % m]];
      const float turn = cross(a, b, c);
      // Remembers the sharpest left turn seen, for use when the scan ends without an ear.
      if (turn > bestCross) {
        bestCross = turn;
        fallback = i;
      }
      if (turn <= k_Epsilon) continue;
      bool empty = true;
      for (std::size_t j = 0; j < m && empty; ++j) {
        if (j == i || j == (i + m - 1) % m || j == (i + 1) % m) continue;
        const Vector2 p = outline[ring[j]];
        // A corner lying on another one (a pinched outline) does not block the ear.
        if (p == a || p == b || p == c) continue;
        empty = !insideTriangle(p, a, b, c);
      }
      if (empty) ear = i;
    }
    // No clean ear: the outline crosses itself or is degenerate; cut the most convex corner so
    // the walk still ends.
    if (ear == m) ear = fallback;
    const std::size_t prev = ring[(ear + m - 1) % m];
    const std::size_t next = ring[(ear + 1) % m];
    // A flat or right-turning corner gives no triangle but still leaves the ring below, so each
    // pass shortens the ring by one and the loop ends.
    if (cross(outline[prev], outline[ring[ear]], outline[next]) > k_Epsilon) triangles.push_back({prev, ring[ear], next});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (cross(outline[ring[0]], outline[ring[1]], outline[ring[2]]) > k_Epsilon) triangles.push_back({ring[0], ring[1], ring[2]});
  return triangles;
}

// Starts from the triangles and merges neighbours greedily. A side shared by two anticlockwise
// pieces runs u to v in one and v to u in the other, so looking up the reversed side finds the
// neighbour.
std::vector<std::vector<Vector2>> TerrainGeometry::ConvexPieces(const std::vector<Vector2>& outline) {
  // Pieces as index rings, so shared sides are found exactly; each directed side knows its piece.
  std::vector<std::vector<std::size_t>> pieces;
  for (const auto& t : Triangulate(outline)) pieces.push_back({t[0], t[1], t[2]});
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> owner;
  auto own = [&](std::size_t p) {
    const auto& ring = pieces[p];
    for (std::size_t k = 0; k < ring.size(); ++k) owner[{ring[k], ring[(k + 1) % ring.size()]}] = p;
  };
  for (std::size_t p = 0; p < pieces.size(); ++p) own(p);
  auto corners = [&](const std::vector<std::size_t>& ring) {
    std::vector<Vector2> out;
    out.reserve(ring.size());
    for (std::size_t i : ring) out.push_back(outline[i]);
    return out;
  };
  std::vector<bool> alive(pieces.size(), true);
  for (std::size_t a = 0; a < pieces.size(); ++a) {
    // Grow piece a across its sides while the union stays convex and small enough.
    bool grew = true;
    while (alive[a] && grew) {
      grew = false;
      // A copy, since pieces[a] is replaced on a merge; the outer loop then starts again on the
      // new ring.
      const std::vector<std::size_t> pa = pieces[a];
      for (std::size_t i = 0; i < pa.size() && !grew; ++i) {
        const std::size_t u = pa[i];
        const std::size_t v = pa[(i + 1) % pa.size()];
        // The neighbour across u -> v runs v -> u.
        auto it = owner.find({v, u});
        if (it == owner.end() || it->second == a || !alive[it->second]) continue;
        const std::size_t b = it->second;
        const auto& pb = pieces[b];
        // The two ends of the shared side are in both rings, hence the 2 taken off: two triangles
        // make four corners.
        if (pa.size() + pb.size() - 2 > k_MaxPieceCorners) continue;
        std::size_t j = 0;
        while (j < pb.size() && pb[j] != v) ++j;
        if (j == pb.size()) continue;
        // pa from v round to u, then pb's corners between u and v.
        std::vector<std::size_t> ring;
        // For pa 0,1,2 and pb 2,1,3 sharing side 1 to 2, the first loop gives 2,0,1 and the second
        // adds 3. It starts at k = 2 because pb's v and u are already in the ring.
        for (std::size_t k = 0; k < pa.size(); ++k) ring.push_back(pa[(i + 1 + k) % pa.size()]);
        for (std::size_t k = 2; k < pb.size(); ++k) ring.push_back(pb[(j + k) % pb.size()]);
        if (!convex(corners(ring))) continue;
        // The shared side is now inside the piece and must not be found again. The call to own
        // below then moves b's remaining sides to a, so later lookups reach the merged piece.
        owner.erase({u, v});
        owner.erase({v, u});
        pieces[a] = std::move(ring);
        alive[b] = false;
        own(a);
        grew = true;
      }
    }
  }
  std::vector<std::vector<Vector2>> out;
  // Absorbed pieces kept their places until now because owner and alive refer to pieces by
  // position.
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (alive[p]) out.push_back(corners(pieces[p]));
  }
  return out;
}

std::vector<Vector2> TerrainGeometry::ClipToRect(const std::vector<Vector2>& polygon, const Rect& rect) {
  std::vector<Vector2> current = polygon;
  std::vector<Vector2> next;
  // Sutherland-Hodgman against the four sides: keep where side(p) >= 0.
  const auto clip = [&](auto side, auto cut) {
    next.clear();
    const std::size_t n = current.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vector2 p = current[i];
      const Vector2 q = current[(i + 1) % n];
      const float sp = side(p);
      const float sq = side(q);
      if (sp >= 0.0f) next.push_back(p);
      // One end is at or above zero and the other below, so the divisor cannot be zero. An edge
      // from x = -1 to x = 3 against x0 = 0 has distances -1 and 3, giving t = 0.25 and a new
      // point at x = 0.
      if ((sp >= 0.0f) != (sq >= 0.0f)) next.push_back(cut(p, q, sp / (sp - sq)));
    }
    current.swap(next);
  };
  const float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  const auto lerp = [](Vector2 p, Vector2 q, float t) { return p + (q - p) * t; };
  clip([&](Vector2 p) { return p.x - x0; }, lerp);
  if (current.size() >= 3) clip([&](Vector2 p) { return x1 - p.x; }, lerp);
  if (current.size() >= 3) clip([&](Vector2 p) { return p.y - y0; }, lerp);
  if (current.size() >= 3) clip([&](Vector2 p) { return y1 - p.y; }, lerp);
  // Fewer than three corners enclose nothing, so callers get either a polygon or an empty list.
  if (current.size() < 3) current.clear();
  return current;
}

// Gives one unit normal per segment, not per point: n for a closed path, whose last segment
// returns to the start, and n - 1 for an open one. A path of fewer than two points gives none.
std::vector<Vector2> TerrainGeometry::OutwardNormals(const std::vector<Vector2>& path, bool closed) {
  const std::size_t n = path.size();
  const std::size_t segments = n < 2 ? 0 : (closed ? n : n - 1);
  std::vector<Vector2> normals;
  normals.reserve(segments);
  Vector2 sum{};
  for (std::size_t i = 0; i < segments; ++i) {
    const Vector2 d = path[(i + 1) % n] - path[i];
    const float length = d.magnitude();
    // The left side of the direction of travel, weighted by length for the open path's vote.
    const Vector2 left = length > 0.0f ? Vector2{-d.y, d.x} / length : Vector2::up();
    normals.push_back(left);
    sum += left * length;
  }
  // Left of travel is the inside of an anticlockwise outline, so those normals turn round. For an
  // open path sum.y equals the last x minus the first, so one drawn right to left is flipped and
  // its normals face up overall.
  const bool flip = closed ? SignedArea2(path) > 0.0f : sum.y < 0.0f;
  if (flip) {
    for (Vector2& v : normals) v = -v;
  }
  return normals;
}

}  // namespace engine
