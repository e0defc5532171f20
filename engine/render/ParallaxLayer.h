#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/ColorTarget.h"

namespace engine {

// One layer of a backdrop: a picture drawn behind the play that seems to lie at a depth. Its
// place follows the camera by `factor` on each axis (0: fixed in the world, as the level is;
// 1: fixed on the screen, as a sky at infinity is), and with `repeatX` copies of it stand side by
// side so that the view is covered at any camera x. The picture's bottom and top rows can be
// stretched down to the view's lower edge and up to its upper one, so that a short picture never
// shows the clear colour when the camera climbs or falls.
//
// Drawn in world axes: the transform's position places the layer (the sprite's pivot lands there
// when the camera is at the origin); its rotation and scale are not used.
class ParallaxLayer : public Renderer, public ColorTarget {
 public:
  Sprite sprite;
  Color color = Color::white();
  Vector2 factor{0.5f, 0.5f};
  // World size of one copy; 0 on an axis: the picture's own (pixels over pixels per unit).
  Vector2 size{0.0f, 0.0f};
  bool repeatX = true;
  bool extendDown = false;
  bool extendUp = false;

  void Fields(FieldIO& io) override;

  // The size of one copy in world units.
  Vector2 tileSize() const;
  // The lower-left corner of the copy that the camera at this position puts over the layer's
  // own place: the position plus the camera's offset times the factor, less the pivot.
  Vector2 CornerFor(Vector3 cameraPosition) const;
  // What the layer covers when the camera sees this rectangle (a world rectangle whose centre is
  // the camera): with repeatX the view's width; the extensions reach the view's edges.
  Rect CoverageFor(const Rect& view) const;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color value) override { color = value; }

  Rect worldBounds() const override;
  void Submit(RenderContext& context) override;

  // Copies drawn across one view at most: a tiny picture under a wide view must not stall a frame.
  static constexpr int k_MaxCopies = 64;
};

}  // namespace engine
