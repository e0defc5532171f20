#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A box of size, centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1.0f, 1.0f};

  void Fields(FieldIO& io) override;
  void BuildShapes(ShapeBuilder& builder) const override;
  std::uint64_t ShapeHash() const override;
};

}  // namespace engine
