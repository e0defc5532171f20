#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

class TerrainCollider2D;
class TerrainMaterial;

// A piece of level ground drawn along a path: a closed outline is a solid filled with its
// material's texture, an open one a line of ground walked on from above. Both get the material's
// edge strips. On creation it makes its collider from the path, on its object's layer (see
// TerrainCollider2D). The drawing is built once, at start, laid out in world space where the
// object stands then; it is kept in the object's own space, so a moving piece carries it along,
// and each frame only puts it on the screen.
class TerrainPath2D : public Renderer {
 public:
  std::vector<Vector2> points;  // the object's own space
  bool closed = true;
  bool smoothCorners = false;
  std::string material;  // catalogue address of a TerrainMaterial, e.g. "terrain/FactoryFloor"
  bool generateCollider = true;
  bool isTrigger = false;

  void Fields(FieldIO& io) override;
  void Awake() override;
  void Start() override;

  // The material, read on first use; null when none is set or it cannot be had.
  const TerrainMaterial* GetMaterial() const;
  // Its material's name; empty without a material.
  std::string materialName() const;
  // The path as it is drawn and collides: repeats dropped, corners smoothed when asked.
  std::vector<Vector2> Outline() const;
  // Makes the collider from the current fields, and has the drawing made again; creation does
  // this for a path with points when generateCollider is set.
  void GenerateCollider();

  Rect worldBounds() const override;
  void Submit(RenderContext& context) override;

 private:
  struct Vertex {
    Vector2 position;  // the object's own space
    Vector2 uv;
  };
  // One texture's triangles: the fill, each edge piece and the caps.
  struct Batch {
    std::string texture;
    std::vector<Vertex> vertices;
  };
  enum BatchIndex { k_Fill, k_Top, k_Left, k_Right, k_Bottom, k_Cap, k_BatchCount };

  void ensureGeometry() const;
  void buildGeometry() const;
  void buildFill(const std::vector<Vector2>& world) const;
  void buildEdges(const std::vector<Vector2>& world) const;

  mutable std::shared_ptr<TerrainMaterial> material_;
  mutable bool materialRead_ = false;
  mutable std::string materialReadFrom_;
  mutable std::array<Batch, k_BatchCount> batches_;
  mutable Vector2 localMin_{};
  mutable Vector2 localMax_{};
  mutable bool hasBounds_ = false;
  mutable bool built_ = false;
};

}  // namespace engine
