/*
 * Records where the object has been and draws the path as a ribbon whose width and colour change
 * with age. Simulate keeps the points oldest first, ageing and dropping them before it may add a
 * new one at the back. Submit walks them from newest to oldest into member buffers, which are
 * cleared and refilled on each call.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("time", time);
  io.Field("minVertexDistance", minVertexDistance);
  io.Field("startWidth", startWidth);
  io.Field("endWidth", endWidth);
  io.Field("widthMultiplier", widthMultiplier);
  io.Field("colorGradient", colorGradient);
  io.Field("emitting", emitting);
}

void TrailRenderer::Simulate(float dt, float) {
  for (Point& p : points_) p.age += dt;
  const float life = std::max(0.0f, time);
  // Runs before the emitting test, so a trail that has stopped emitting still ages and dies out.
  std::erase_if(points_, [life](const Point& p) { return p.age > life; });
  if (!emitting) return;
  const Vector3 here = transform().position();
  // Distance is measured from the last recorded point, so slow movement adds up over several steps
  // until it is enough. An empty trail takes its first point at once.
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, 0.0f});
  }
}

Rect TrailRenderer::worldBounds() const {
  if (points_.empty()) return {};
  float minX = points_[0].position.x, maxX = minX, minY = points_[0].position.y, maxY = minY;
  for (const Point& p : points_) {
    minX = std::min(minX, p.position.x); maxX = std::max(maxX, p.position.x);
    minY = std::min(minY, p.position.y); maxY = std::max(maxY, p.position.y);
  }
  // The width runs linearly between its two ends, so the larger one bounds it; half of that lies
  // on each side of the path.
  const float pad = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  return {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
}

void TrailRenderer::Submit(RenderContext& context) {
  std::vector<Vector3>& points = drawnPoints_;
  std::vector<float>& widths = drawnWidths_;
  std::vector<Color>& colors = drawnColors_;
  points.clear();
  widths.clear();
  colors.clear();
  // Keeps the division below away from zero when time is not positive.
  const float life = time > 0.0f ? time : 1.0f;
  // Head first, so the start of the gradient is at the object.
  if (emitting) {
    // The last recorded point can lag behind the object by up to minVertexDistance; the live
    // position closes that gap.
    points.push_back(transform().position());
    widths.push_back(startWidth * widthMultiplier);
    colors.push_back(RenderContext::FinalColor(colorGradient.Evaluate(0.0f), material()));
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    // A point recorded at the object's present position would repeat the head and make a segment
    // of no length, which has no direction.
    if (!points.empty() && Vector3::Distance(points.back(), it->position) <= 0.0f) continue;
    const float t = std::clamp(it->age / life, 0.0f, 1.0f);
    points.push_back(it->position);
    // With startWidth 1, endWidth 0, a life of 2 and an age of 0.5, t is 0.25 and the width 0.75
    // before the multiplier.
    widths.push_back((startWidth + (endWidth - startWidth) * t) * widthMultiplier);
    colors.push_back(RenderContext::FinalColor(colorGradient.Evaluate(t), material()));
  }
  // A ribbon needs two points; leaving before Begin avoids starting a command with nothing in it.
  if (points.size() < 2) return;
  DrawCommand& c = context.Begin(*this, DrawCommand::Kind::Trail);
  c.color = colors.front();
  context.AddRibbon(c, points, widths, colors, false);
}

}  // namespace engine
