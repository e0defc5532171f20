#pragma once

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

// Width changes for the platforms that size themselves from one authored length. Their art is a
// sliced sprite or a vector shape; both take a width, heights are kept.
namespace PlatformSizing {

inline void SetWidth(engine::Renderer& renderer, float width) {
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&renderer)) {
    const engine::Vector2 size = sprite->size();
    sprite->SetSize({width, size.y});
  } else if (auto* shape = dynamic_cast<engine::ShapeRenderer*>(&renderer)) {
    shape->size.x = width;
  }
}

inline float Width(const engine::Renderer& renderer) {
  if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(&renderer)) return sprite->size().x;
  if (auto* shape = dynamic_cast<const engine::ShapeRenderer*>(&renderer)) return shape->size.x;
  return 0.0f;
}

inline void SetWidth(engine::BoxCollider2D& box, float width) {
  box.size.x = width;
  box.Refresh();
}

}  // namespace PlatformSizing
