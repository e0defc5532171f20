#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

// Draws the skeleton of its object (a SkeletonAnimation with a SkeletonRenderer that stays
// disabled, so the world does not draw it too) inside its rectangle on a menu canvas: the
// skeleton's origin at the bottom centre, scaled by canvas units per skeleton unit. The graphic's
// colour tints every shape (black shows a locked skin as a silhouette).
class SkinPreviewGraphic : public engine::Graphic {
 public:
  float unitsToCanvas = 100.0f;
  float bottomMargin = 20.0f;

  void Fields(engine::FieldIO& io) override;
  bool FillMesh(std::vector<MeshVertex>& triangles) const override;
};
