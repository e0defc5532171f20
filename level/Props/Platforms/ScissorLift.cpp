/*
 * Sizes a lift from one length and one height when it wakes, then refits the arm mask each frame
 * to wherever the platform is. Awake brings both values into range before size() uses them. Update
 * goes by the platform's actual position, not by the height field, which places the platform once.
 */
#include "level/Props/Platforms/ScissorLift.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteMask.h"
#include "level/Props/Platforms/PlatformSizing.h"

ENGINE_REGISTER_COMPONENT(ScissorLift);

void ScissorLift::Fields(engine::FieldIO& io) {
  io.Field("length", length);
  io.Field("height", height);
  io.Field("topPlatform", topPlatform);
  io.Field("topRailing", topRailing);
  io.Field("bottomPlatform", bottomPlatform);
  io.Field("topCollider", topCollider);
  io.Field("bottomCollider", bottomCollider);
  io.Field("mask", mask);
}

void ScissorLift::Awake() {
  length = std::max(length, k_MinLength);
  height = std::clamp(height, k_MinHeight, k_MaxHeight);
  size();
}

// All or nothing: with one reference missing, no part is resized and the platform stays where it
// was.
void ScissorLift::size() {
  engine::Renderer* top = topPlatform.get();
  engine::Renderer* railing = topRailing.get();
  engine::Renderer* bottom = bottomPlatform.get();
  engine::BoxCollider2D* topBox = topCollider.get();
  engine::BoxCollider2D* bottomBox = bottomCollider.get();
  if (!top || !railing || !bottom || !topBox || !bottomBox || !mask) return;
  PlatformSizing::SetWidth(*bottom, length + 0.85f);
  PlatformSizing::SetWidth(*bottomBox, length);
  PlatformSizing::SetWidth(*railing, length);
  PlatformSizing::SetWidth(*topBox, length - 0.75f);
  PlatformSizing::SetWidth(*top, length);
  const engine::Vector3 p = top->transform().localPosition();
  top->transform().SetLocalPosition({p.x, height, 0.0f});
  fitMask(PlatformHeight());
}

// Measured in world space, while height is set as a local position; the two agree when the
// platform sits directly under an unscaled, unrotated lift.
float ScissorLift::PlatformHeight() const {
  const engine::Renderer* top = topPlatform.get();
  if (!top) return 0.0f;
  return top->transform().position().y - transform().position().y;
}

// Every frame, so a platform moved by an animation keeps its arms masked.
void ScissorLift::Update() {
  if (topPlatform && mask) fitMask(PlatformHeight());
}

void ScissorLift::fitMask(float platformHeight) {
  engine::SpriteMask* m = mask.get();
  if (!m) return;
  // At a platform height of 8 the mask is scaled to 5 and centred at 5.5, so a centred mask one
  // unit tall covers 3 to 8. The lower edge stays at 3 while the upper follows the platform.
  m->transform().SetLocalScale({10.0f, platformHeight - 3.0f, 0.0f});
  m->transform().SetLocalPosition({0.0f, platformHeight * 0.5f + 1.5f, 0.0f});
}
