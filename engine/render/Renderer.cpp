/*
 * Decides whether a renderer is in the camera's view and turns changes in that answer into events.
 * RenderSystem::Draw calls VisibleIn during the frame, then either settles the result silently or
 * hands a change to reportVisible once drawing is over. isVisible works the answer out on demand
 * when frames that draw nothing have passed the renderer over.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformChain.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void Renderer::Fields(FieldIO& io) {
  io.Field("sortingLayer", sortingLayer_);
  io.Field("sortingOrder", sortingOrder_);
  io.Field("maskInteraction", maskInteraction);
  io.Field("material", material_.name);
}

int Renderer::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayer_); }

bool Renderer::VisibleIn(const Rect& view) const {
  const Rect bounds = worldBounds();
  // A flat line has one zero side and still counts; only bounds with neither width nor height mean
  // nothing is drawn.
  return (bounds.width > 0.0f || bounds.height > 0.0f) && Overlaps(bounds, view);
}

bool Renderer::isVisible() const {
  if (!visibilityRead_) {
    // This flag makes visibilityWatched true, so later frames keep visible_ current.
    visibilityRead_ = true;
    if (visibilityUnknown_) {
      const RenderSystem* render = RenderSystem::Current();
      visible_ = render && render->hasDrawn() && enabled() && gameObject().activeInHierarchy() &&
                 VisibleIn(render->lastView());
      visibilityUnknown_ = false;
    }
  }
  return visible_;
}

void Renderer::reportVisible(bool visible) {
  if (visible == visible_) return;
  // Stored before the event, so a listener that asks sees the new state.
  visible_ = visible;
  if (visible) becameVisible_.Invoke(); else becameInvisible_.Invoke();
}

Rect Renderer::boundsOf(const Transform& t, Vector2 lo, Vector2 hi) {
  // The chain taken once for the four corners, to the same bits as four walks up the parents.
  const TransformChain toWorld(t);
  const Vector3 corners[4] = {toWorld.TransformPoint({lo.x, lo.y, 0.0f}), toWorld.TransformPoint({hi.x, lo.y, 0.0f}),
                              toWorld.TransformPoint({hi.x, hi.y, 0.0f}), toWorld.TransformPoint({lo.x, hi.y, 0.0f})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
