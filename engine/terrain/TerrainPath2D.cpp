#include "engine/terrain/TerrainPath2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/terrain/TerrainCollider2D.h"
#include "engine/terrain/TerrainGeometry.h"
#include "engine/terrain/TerrainMaterial.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(TerrainPath2D, Renderer);

namespace {

// Bounds on the work a damaged path can ask for.
constexpr float k_MaxCellIndex = 1e6f;
constexpr float k_MaxCellsPerPiece = 4096.0f;
constexpr float k_MaxRepeatsPerSegment = 4096.0f;

// A strip's side offsets where two segments meet: along the mean of their normals, lengthened so
// both strips keep their thickness, but never into a spike at a sharp corner.
Vector2 miter(Vector2 before, Vector2 after) {
  Vector2 mean = before + after;
  const float length = mean.magnitude();
  if (length < 1e-4f) return after;
  mean = mean / length;
  const float cosine = std::max(Vector2::Dot(mean, after), 0.5f);
  return mean / cosine;
}

float aspectOf(const std::string& texture) {
  if (texture.empty()) return 1.0f;
  const auto size = RenderSystem::TextureSize(texture);
  if (!size || size->y <= 0.0f || size->x <= 0.0f) return 1.0f;
  return size->x / size->y;
}

}  // namespace

void TerrainPath2D::Fields(FieldIO& io) {
  // The sorting fields as every renderer has them; "material" here is the terrain's own.
  std::string layer = sortingLayerName();
  int order = sortingOrder();
  io.Field("sortingLayer", layer);
  io.Field("sortingOrder", order);
  SetSortingLayerName(std::move(layer));
  SetSortingOrder(order);
  io.Field("maskInteraction", maskInteraction);
  io.Field("points", points);
  io.Field("closed", closed);
  io.Field("smoothCorners", smoothCorners);
  io.Field("material", material);
  io.Field("generateCollider", generateCollider);
  io.Field("isTrigger", isTrigger);
}

void TerrainPath2D::Awake() {
  // A template's own path is empty: its instances give the points.
  if (generateCollider && !points.empty()) GenerateCollider();
}

void TerrainPath2D::Start() { ensureGeometry(); }

const TerrainMaterial* TerrainPath2D::GetMaterial() const {
  // Read again when the address has changed since.
  if (!materialRead_ || materialReadFrom_ != material) {
    materialRead_ = true;
    materialReadFrom_ = material;
    material_.reset();
    if (!material.empty()) {
      material_ = TerrainMaterial::Load(material);
      if (!material_) Log::Error("Terrain \"" + gameObject().name + "\" has no usable material '" + material + "'", this);
    }
  }
  return material_.get();
}

std::string TerrainPath2D::materialName() const {
  const TerrainMaterial* m = GetMaterial();
  return m ? m->name() : std::string();
}

std::vector<Vector2> TerrainPath2D::Outline() const {
  std::vector<Vector2> outline = TerrainGeometry::Clean(points, closed);
  if (smoothCorners) outline = TerrainGeometry::Clean(TerrainGeometry::Smooth(outline, closed), closed);
  return outline;
}

void TerrainPath2D::GenerateCollider() {
  built_ = false;
  TerrainCollider2D* collider = GetComponent<TerrainCollider2D>();
  if (!collider) collider = gameObject().AddComponent<TerrainCollider2D>();
  collider->isTrigger = isTrigger;
  collider->pieces.clear();
  collider->chain.clear();
  const std::vector<Vector2> outline = Outline();
  if (closed && outline.size() >= 3) {
    collider->pieces = TerrainGeometry::ConvexPieces(outline);
  } else if (!closed && outline.size() >= 2) {
    collider->chain = outline;
  }
  if (collider->pieces.empty() && collider->chain.empty()) {
    Log::Error("Terrain \"" + gameObject().name + "\" has too few distinct points for a collider (" +
                   std::to_string(outline.size()) + ")",
               this);
  }
  if (collider->inWorld()) collider->Refresh();
}

void TerrainPath2D::ensureGeometry() const {
  if (built_) return;
  built_ = true;
  buildGeometry();
}

void TerrainPath2D::buildGeometry() const {
  for (Batch& b : batches_) {
    b.texture.clear();
    b.vertices.clear();
  }
  hasBounds_ = false;
  // A flattened object has no own space to keep the drawing in.
  const Vector3 scale = transform().lossyScale();
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return;
  std::vector<Vector2> world;
  for (Vector2 p : Outline()) world.push_back(transform().TransformPoint({p.x, p.y, 0.0f}).xy());
  if (world.empty()) return;
  // Without a material the path only collides.
  if (GetMaterial()) {
    if (closed && world.size() >= 3) buildFill(world);
    if (world.size() >= 2) buildEdges(world);
  }
  // Laid out in world space; kept in the object's own.
  const Transform& t = transform();
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  auto grow = [&](Vector2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  for (Batch& b : batches_) {
    for (Vertex& v : b.vertices) {
      v.position = t.InverseTransformPoint({v.position.x, v.position.y, 0.0f}).xy();
      grow(v.position);
    }
  }
  for (Vector2 p : Outline()) grow(p);
  localMin_ = lo;
  localMax_ = hi;
  hasBounds_ = true;
}

void TerrainPath2D::buildFill(const std::vector<Vector2>& world) const {
  const TerrainMaterial* m = GetMaterial();
  Batch& fill = batches_[k_Fill];
  fill.texture = TerrainMaterial::TexturePath(m->fillTexture);
  // Convex pieces, so that a texture cell lying wholly inside one comes out as a single quad
  // (the software renderer copies such quads as rectangles).
  const auto pieces = TerrainGeometry::ConvexPieces(world);
  auto flat = [&](const std::vector<Vector2>& piece) {
    for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
      fill.vertices.insert(fill.vertices.end(), {{piece[0], {0.5f, 0.5f}}, {piece[i], {0.5f, 0.5f}}, {piece[i + 1], {0.5f, 0.5f}}});
    }
  };
  if (fill.texture.empty()) {
    // No picture: a plain fill in the tint.
    for (const auto& piece : pieces) flat(piece);
    return;
  }
  // A texture repeats only by drawing it again: cut the pieces at the texture's cells in world
  // space, so each part maps into a single repeat.
  const float cell = m->fillScale > 0.01f ? m->fillScale : 1.0f;
  for (const auto& piece : pieces) {
    Vector2 lo = piece[0], hi = piece[0];
    for (Vector2 p : piece) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Far out or huge (a damaged scene): drawn in one piece rather than cut into countless cells.
    if (std::fabs(lo.x / cell) > k_MaxCellIndex || std::fabs(lo.y / cell) > k_MaxCellIndex ||
        std::fabs(hi.x / cell) > k_MaxCellIndex || std::fabs(hi.y / cell) > k_MaxCellIndex ||
        (hi.x - lo.x) / cell * ((hi.y - lo.y) / cell) > k_MaxCellsPerPiece) {
      flat(piece);
      continue;
    }
    const int cx0 = static_cast<int>(std::floor(lo.x / cell)), cx1 = static_cast<int>(std::floor(hi.x / cell));
    const int cy0 = static_cast<int>(std::floor(lo.y / cell)), cy1 = static_cast<int>(std::floor(hi.y / cell));
    for (int cx = cx0; cx <= cx1; ++cx) {
      for (int cy = cy0; cy <= cy1; ++cy) {
        const Rect r{static_cast<float>(cx) * cell, static_cast<float>(cy) * cell, cell, cell};
        const std::vector<Vector2> part = TerrainGeometry::ClipToRect(piece, r);
        if (part.size() < 3) continue;
        // Texture v runs down the picture while world y runs up.
        auto uv = [&](Vector2 p) {
          return Vector2{std::clamp((p.x - r.x) / cell, 0.0f, 1.0f), std::clamp(1.0f - (p.y - r.y) / cell, 0.0f, 1.0f)};
        };
        const float partArea = std::fabs(TerrainGeometry::SignedArea2(part)) * 0.5f;
        if (partArea >= cell * cell * 0.9999f) {
          // The whole cell: its quad as sprites are drawn.
          const Vector2 bl{r.x, r.y}, br{r.x + cell, r.y}, tr{r.x + cell, r.y + cell}, tl{r.x, r.y + cell};
          fill.vertices.insert(fill.vertices.end(), {{bl, {0.0f, 1.0f}}, {br, {1.0f, 1.0f}}, {tr, {1.0f, 0.0f}},
                                                     {bl, {0.0f, 1.0f}}, {tr, {1.0f, 0.0f}}, {tl, {0.0f, 0.0f}}});
          continue;
        }
        for (std::size_t i = 1; i + 1 < part.size(); ++i) {
          fill.vertices.insert(fill.vertices.end(), {{part[0], uv(part[0])}, {part[i], uv(part[i])}, {part[i + 1], uv(part[i + 1])}});
        }
      }
    }
  }
}

void TerrainPath2D::buildEdges(const std::vector<Vector2>& world) const {
  const TerrainMaterial& m = *GetMaterial();
  const float thickness = std::max(m.edgeThickness, 0.0f);
  if (thickness <= 0.0f) return;
  const std::vector<Vector2> normals = TerrainGeometry::OutwardNormals(world, closed);
  const std::size_t n = world.size();
  const std::size_t segments = normals.size();
  std::array<std::string, k_BatchCount> paths;
  std::array<float, k_BatchCount> aspects{};
  const BatchIndex kinds[] = {k_Top, k_Left, k_Right, k_Bottom};
  const TerrainMaterial::Edge edges[] = {TerrainMaterial::Edge::Top, TerrainMaterial::Edge::Left,
                                         TerrainMaterial::Edge::Right, TerrainMaterial::Edge::Bottom};
  for (int i = 0; i < 4; ++i) {
    paths[kinds[i]] = TerrainMaterial::TexturePath(m.TextureFor(edges[i]));
    aspects[kinds[i]] = aspectOf(paths[kinds[i]]);
  }
  paths[k_Cap] = TerrainMaterial::TexturePath(m.capTexture);
  for (int b = k_Top; b < k_BatchCount; ++b) batches_[static_cast<std::size_t>(b)].texture = paths[static_cast<std::size_t>(b)];

  auto batchOf = [&](std::size_t segment) {
    switch (m.EdgeFor(normals[segment])) {
      case TerrainMaterial::Edge::Left: return k_Left;
      case TerrainMaterial::Edge::Right: return k_Right;
      case TerrainMaterial::Edge::Bottom: return k_Bottom;
      case TerrainMaterial::Edge::Top: break;
    }
    return k_Top;
  };
  // The side offset at each point: the miter of its two segments (an open end takes its one).
  std::vector<Vector2> sides(n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool hasBefore = closed || i > 0;
    const bool hasAfter = closed || i + 1 < n;
    const Vector2 before = hasBefore ? normals[(i + segments - 1) % segments] : normals[0];
    const Vector2 after = hasAfter ? normals[i % segments] : normals[segments - 1];
    sides[i] = miter(before, after);
  }
  const float outer = m.edgeOffset;
  const float inner = m.edgeOffset - thickness;
  for (std::size_t s = 0; s < segments; ++s) {
    const BatchIndex kind = batchOf(s);
    if (paths[kind].empty()) continue;
    const std::size_t a = s, b = (s + 1) % n;
    const Vector2 outA = world[a] + sides[a] * outer, inA = world[a] + sides[a] * inner;
    const Vector2 outB = world[b] + sides[b] * outer, inB = world[b] + sides[b] * inner;
    // Whole repeats of the piece along the segment, each at the picture's own proportions.
    const float length = Vector2::Distance(world[a], world[b]);
    const float tile = thickness * aspects[kind];
    const float repeats = std::min(length / std::max(tile, 0.01f), k_MaxRepeatsPerSegment);
    const int count = std::max(1, static_cast<int>(std::lround(repeats)));
    auto& out = batches_[kind].vertices;
    for (int k = 0; k < count; ++k) {
      const float t0 = static_cast<float>(k) / static_cast<float>(count);
      const float t1 = static_cast<float>(k + 1) / static_cast<float>(count);
      const Vector2 o0 = Vector2::Lerp(outA, outB, t0), o1 = Vector2::Lerp(outA, outB, t1);
      const Vector2 i0 = Vector2::Lerp(inA, inB, t0), i1 = Vector2::Lerp(inA, inB, t1);
      out.insert(out.end(), {{o0, {0.0f, 0.0f}}, {o1, {1.0f, 0.0f}}, {i1, {1.0f, 1.0f}},
                             {o0, {0.0f, 0.0f}}, {i1, {1.0f, 1.0f}}, {i0, {0.0f, 1.0f}}});
    }
  }
  if (paths[k_Cap].empty()) return;
  // Caps close each run of top edge: where the path ends or the next segment turns to a side.
  const float reach = thickness * 0.5f;
  auto cap = [&](Vector2 at, Vector2 normal, Vector2 away) {
    const Vector2 o0 = at + normal * outer, i0 = at + normal * inner;
    const Vector2 o1 = o0 + away * reach, i1 = i0 + away * reach;
    auto& out = batches_[k_Cap].vertices;
    out.insert(out.end(), {{o0, {0.0f, 0.0f}}, {o1, {1.0f, 0.0f}}, {i1, {1.0f, 1.0f}},
                           {o0, {0.0f, 0.0f}}, {i1, {1.0f, 1.0f}}, {i0, {0.0f, 1.0f}}});
  };
  for (std::size_t s = 0; s < segments; ++s) {
    if (batchOf(s) != k_Top) continue;
    const std::size_t a = s, b = (s + 1) % n;
    const Vector2 along = (world[b] - world[a]) / std::max(Vector2::Distance(world[a], world[b]), 1e-6f);
    const bool startsRun = closed ? batchOf((s + segments - 1) % segments) != k_Top : s == 0 || batchOf(s - 1) != k_Top;
    const bool endsRun = closed ? batchOf((s + 1) % segments) != k_Top : s + 1 == segments || batchOf(s + 1) != k_Top;
    if (startsRun) cap(world[a], normals[s], -along);
    if (endsRun) cap(world[b], normals[s], along);
  }
}

Rect TerrainPath2D::worldBounds() const {
  ensureGeometry();
  return hasBounds_ ? boundsOf(transform(), localMin_, localMax_) : Rect{};
}

void TerrainPath2D::Submit(RenderContext& context) {
  ensureGeometry();
  const TerrainMaterial* m = GetMaterial();
  const Color color = RenderContext::FinalColor(m ? m->tint : Color::white(), Renderer::material());
  const Transform& t = transform();
  for (std::size_t b = 0; b < batches_.size(); ++b) {
    const Batch& batch = batches_[b];
    if (batch.vertices.empty()) continue;
    DrawCommand& c = context.Begin(*this, DrawCommand::Kind::Sprite);
    c.texture = batch.texture;
    if (m) c.spriteName = m->name();
    c.color = color;
    c.size = localMax_ - localMin_;
    c.vertices.reserve(batch.vertices.size());
    for (const Vertex& v : batch.vertices) {
      c.vertices.push_back({context.ToScreen(t.TransformPoint({v.position.x, v.position.y, 0.0f})), color, v.uv});
    }
  }
}

}  // namespace engine
