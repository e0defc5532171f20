/*
 * Arranges children in a grid of equal cells and reports the size that grid needs. Column and row
 * counts come from the constraint, or from how many cells fit when it is flexible. The preferred
 * height depends on the group's current width, so the width has to be settled before the height is
 * asked for. Arranging writes straight into the children's rects through the base class.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(GridLayoutGroup, LayoutGroup);

void GridLayoutGroup::Fields(FieldIO& io) {
  LayoutGroup::Fields(io);
  io.Field("cellSize", cellSize);
  io.Field("spacing", spacing);
  io.Field("startCorner", startCorner);
  io.Field("startAxis", startAxis);
  io.Field("constraint", constraint);
  io.Field("constraintCount", constraintCount);
}

namespace {
// Division rounded up, so 7 children in 3 columns need 3 rows; a divisor of zero or less gives
// back the count itself.
int ceilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
// n cells have only n - 1 gaps, so one gap is added to the room before dividing: room 320, cell
// 100, gap 10 gives 330 / 110 = 3. The small term keeps rounding error from losing an exact fit,
// and the result is at least 1 however narrow the room.
int fitting(float room, float cell, float gap) {
  const float step = cell + gap;
  if (step <= 0.0f) return 1;
  return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / step)));
}
}  // namespace

// The width matters only in the flexible case, which is why callers with a fixed constraint may
// pass 0.
int GridLayoutGroup::columnsFor(int count, float width) const {
  const int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount: return fixed;
    case Constraint::FixedRowCount: return ceilDiv(count, fixed);
    case Constraint::Flexible: break;
  }
  return fitting(width - padding.horizontal(), cellSize.x, spacing.x);
}

float GridLayoutGroup::MinSize(int axis) const {
  if (axis == 0) {
    const int n = static_cast<int>(rectChildren().size());
    const int cols = constraint == Constraint::Flexible ? 1 : columnsFor(n, 0.0f);
    return padding.horizontal() + cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(std::max(0, cols - 1));
  }
  // The minimum height equals the preferred height, since cells never shrink.
  return PreferredSize(1);
}

float GridLayoutGroup::PreferredSize(int axis) const {
  const int n = static_cast<int>(rectChildren().size());
  if (axis == 0) {
    // With no constraint the preferred grid is nearly square: 7 children give 3 columns.
    const int cols = constraint == Constraint::Flexible ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))
                                                        : columnsFor(n, 0.0f);
    return padding.horizontal() + cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(std::max(0, cols - 1));
  }
  RectTransform* self = ownRect();
  int rows = 0;
  if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
  } else {
    rows = ceilDiv(n, columnsFor(n, self ? self->size().x : 0.0f));
  }
  return padding.vertical() + cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(std::max(0, rows - 1));
}

void GridLayoutGroup::ArrangeChildren() {
  RectTransform* self = ownRect();
  if (!self) return;
  const std::vector<RectTransform*> children = rectChildren();
  const int n = static_cast<int>(children.size());
  // Leaving here also keeps the clamps below valid, as their upper bound would be 0 with no
  // children.
  if (n == 0) return;
  const Vector2 size = self->size();
  int cellsX = columnsFor(n, size.x);
  int cellsY = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount: cellsY = ceilDiv(n, cellsX); break;
    case Constraint::FixedRowCount: cellsY = std::max(1, constraintCount); break;
    case Constraint::Flexible: cellsY = fitting(size.y - padding.vertical(), cellSize.y, spacing.y); break;
  }
  // perMain is how many children fill one line before the next starts. The actual counts are cut
  // to the cells in use, so 2 children in a 5-column row are aligned as a block 2 wide.
  int perMain = 0, actualX = 0, actualY = 0;
  if (startAxis == Axis::Horizontal) {
    perMain = cellsX;
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, ceilDiv(n, perMain));
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, ceilDiv(n, perMain));
  }
  const float usedX = cellSize.x * static_cast<float>(actualX) + spacing.x * static_cast<float>(actualX - 1);
  const float usedY = cellSize.y * static_cast<float>(actualY) + spacing.y * static_cast<float>(actualY - 1);
  // The alignment shares out the room left around the block: width 400 without padding and 320
  // used gives a centred start of 40.
  const float startX = padding.left + (size.x - padding.horizontal() - usedX) * alignmentOnAxis(0);
  const float startY = padding.top + (size.y - padding.vertical() - usedY) * alignmentOnAxis(1);
  const bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x = 0, y = 0;
    if (startAxis == Axis::Horizontal) {
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Mirrors within the cells in use: with 3 columns, column 0 becomes 2.
    if (flipX) x = actualX - 1 - x;
    if (flipY) y = actualY - 1 - y;
    setChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    setChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace engine
