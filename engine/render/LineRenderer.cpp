/*
 * Turns a list of points into a ribbon for the renderer, with width and colour varying along its
 * length. Submit brings the points into world space, gets each one's fraction along the line,
 * derives a width and colour from it and hands these parallel lists to the context. worldBounds
 * covers the same world points for culling.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RibbonStyle.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("positions", positions_);
  io.Field("useWorldSpace", useWorldSpace);
  io.Field("loop", loop);
  io.Field("startWidth", startWidth);
  io.Field("endWidth", endWidth);
  io.Field("widthMultiplier", widthMultiplier);
  io.Field("colorGradient", colorGradient);
}

// A negative count empties the list; shrinking drops points from the end and keeps the rest.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("Line point " + std::to_string(index) + " is outside the line's " + std::to_string(positionCount()) +
                   " points",
               this);
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition, a bad index is answered quietly with a default point.
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
  if (useWorldSpace) return positions_;
  std::vector<Vector3> out;
  out.reserve(positions_.size());
  for (const Vector3& p : positions_) out.push_back(transform().TransformPoint(p));
  return out;
}

Rect LineRenderer::worldBounds() const {
  // Walked in place, not built: every line is culled every frame.
  if (positions_.size() < 2) return {};
  // Half of the wider end covers the ribbon on either side of its points: widths 0.2 and 0.6 with
  // multiplier 2 give a pad of 0.6.
  const float pad = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  const auto world = [&](const Vector3& p) { return useWorldSpace ? p : transform().TransformPoint(p); };
  const Vector3 first = world(positions_[0]);
  float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
  for (const Vector3& local : positions_) {
    const Vector3 p = world(local);
    minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
  }
  return {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
}

void LineRenderer::Submit(RenderContext& context) {
  // The member lists are cleared and refilled, so their capacity carries over from frame to frame.
  std::vector<Vector3>& points = drawnPoints_;
  points.clear();
  for (const Vector3& p : positions_) points.push_back(useWorldSpace ? p : transform().TransformPoint(p));
  // Leaving before Begin means a line with too few points adds no command.
  if (points.size() < 2) return;
  DrawCommand& c = context.Begin(*this, DrawCommand::Kind::Line);
  std::vector<float>& along = drawnAlong_;
  // The fractions take loop into account, as the ribbon does below.
  RibbonStyle::Fractions(points, loop, along);
  std::vector<float>& widths = drawnWidths_;
  std::vector<Color>& colors = drawnColors_;
  widths.clear();
  colors.clear();
  for (float t : along) {
    // Halfway along, widths 0.2 and 0.6 with multiplier 2 give 0.8.
    widths.push_back((startWidth + (endWidth - startWidth) * t) * widthMultiplier);
    colors.push_back(RenderContext::FinalColor(colorGradient.Evaluate(t), material()));
  }
  // The command has room for one colour, so it reports the first point's; the ribbon receives the
  // full list.
  c.color = colors.front();
  context.AddRibbon(c, points, widths, colors, loop);
}

}  // namespace engine
