/*
 * Checks where layout groups put their children and how a size fitter follows them. A test builds
 * a panel with a group and children, runs Frame() to have the layout done, and compares screen
 * rects with sums worked out by hand; after a changed setting or a new child another Frame() is
 * needed before reading again. Rects are given as x, y, width and height from the screen's
 * top-left corner, y downward.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using engine::Rect;
using uitest::ExpectRectNear;

class UILayoutGroups : public uitest::UITest {
 protected:
  // Makes a child that asks for a preferred size through its LayoutElement. Its own 10 x 10
  // matters just where the group does not control that axis.
  engine::RectTransform* Item(engine::GameObject* parent, float preferredWidth, float preferredHeight) {
    auto* rt = MakeRect("Item", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    auto* e = rt->gameObject().AddComponent<engine::LayoutElement>();
    e->preferredWidth = preferredWidth;
    e->preferredHeight = preferredHeight;
    return rt;
  }
};

TEST_F(UILayoutGroups, VerticalStacksFromTheTopWithPaddingAndSpacing) {
  // A 400 x 600 panel whose top-left corner is the screen's.
  auto* panel = MakeRect("Panel", nullptr, {0, 1}, {0, 1}, {400, 600});
  panel->pivot = {0, 1};
  auto* group = panel->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  // Left, right, top, bottom: the inner width is 400 - 10 - 20 = 370 and the first row starts at y
  // = 30.
  group->padding = {10, 20, 30, 0};
  group->spacing = 5;
  // Otherwise the spare height would be shared out among the rows and they would not keep their
  // preferred heights.
  group->childForceExpandHeight = false;
  auto* a = Item(&panel->gameObject(), 100, 50);
  auto* b = Item(&panel->gameObject(), 100, 80);
  auto* hidden = Item(&panel->gameObject(), 100, 1000);
  hidden->gameObject().SetActive(false);
  auto* c = Item(&panel->gameObject(), 100, 40);
  c->gameObject().GetComponent<engine::LayoutElement>()->ignoreLayout = true;
  Frame();
  // Width is forced to the inner width; heights are preferred; inactive and ignored children take no room.
  ExpectRectNear(ScreenRect(*a), {10, 30, 370, 50});
  // 30 of padding, 50 for the first row and 5 of spacing put the second row at 85.
  ExpectRectNear(ScreenRect(*b), {10, 85, 370, 80});
  // Axis 1 is the height. The hidden and the ignored child come after b, so their room would not
  // move a or b; it would show up here, in the sum of 165.
  EXPECT_FLOAT_EQ(group->PreferredSize(1), 30 + 50 + 5 + 80);
}

TEST_F(UILayoutGroups, HorizontalAlignsUncontrolledChildrenAndSharesSpareRoomWhenControlled) {
  auto* panel = MakeRect("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 100});
  auto* group = panel->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // Uncontrolled children keep their own sizes, 100 x 40 and 150 x 60; the group just places them.
  group->childControlWidth = false;
  group->childControlHeight = false;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  group->childAlignment = engine::LayoutGroup::TextAnchor::MiddleCenter;
  group->spacing = 10;
  auto* a = MakeRect("A", &panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40});
  auto* b = MakeRect("B", &panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 60});
  Frame();
  // 260 of 500 used, centred: the row starts 120 in; each child is centred vertically.
  ExpectRectNear(ScreenRect(*a), {710 + 120, 540 - 20, 100, 40});
  // The panel's left edge is at 960 - 250 = 710, and b follows at 120 + 100 + 10 = 230 from it.
  ExpectRectNear(ScreenRect(*b), {710 + 230, 540 - 30, 150, 60});

  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  // With the width controlled the group goes by preferred widths, so the children now need a
  // LayoutElement to ask for one.
  a->gameObject().AddComponent<engine::LayoutElement>()->preferredWidth = 100;
  b->gameObject().AddComponent<engine::LayoutElement>()->preferredWidth = 200;
  Frame();
  // 500 - 300 - 10 = 190 spare, split evenly.
  EXPECT_NEAR(ScreenRect(*a).width, 195.0f, 0.01f);
  // Each child gets 95 on top of its preferred width: 100 + 95 = 195 and 200 + 95 = 295. So b
  // starts at 195 + 10 = 205.
  EXPECT_NEAR(ScreenRect(*b).width, 295.0f, 0.01f);
  EXPECT_NEAR(ScreenRect(*b).x, 710 + 205.0f, 0.01f);
}

TEST_F(UILayoutGroups, GridFillsRowsFromTheChosenCorner) {
  auto* panel = MakeRect("Grid", nullptr, {0, 1}, {0, 1}, {330, 500});
  panel->pivot = {0, 1};
  auto* grid = panel->gameObject().AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  std::vector<engine::RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", &panel->gameObject()));
  Frame();
  // Three columns fit in 330.
  ExpectRectNear(ScreenRect(*cells[0]), {0, 0, 100, 50});
  ExpectRectNear(ScreenRect(*cells[2]), {220, 0, 100, 50});
  ExpectRectNear(ScreenRect(*cells[3]), {0, 55, 100, 50});
  // Five cells in three columns make two rows: 2 * 50 + 5 = 105.
  EXPECT_FLOAT_EQ(grid->PreferredSize(1), 105.0f);

  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  // Turns the filling order round inside the block of columns; the block, 210 wide, stays at the
  // panel's left edge.
  grid->startCorner = engine::GridLayoutGroup::Corner::UpperRight;
  Frame();
  // Two columns, right to left: the first cell is in the second column.
  ExpectRectNear(ScreenRect(*cells[0]), {110, 0, 100, 50});
  ExpectRectNear(ScreenRect(*cells[1]), {0, 0, 100, 50});
  // The fifth cell opens the third row: y = 2 * 55 = 110, again in the right-hand column at x =
  // 110.
  ExpectRectNear(ScreenRect(*cells[4]), {110, 110, 100, 50});
}

TEST_F(UILayoutGroups, ContentSizeFitterGrowsAListToItsRows) {
  auto* content = MakeRect("Content", nullptr, {0, 1}, {1, 1}, {0, 0});
  content->pivot = {0.5f, 1};
  auto* group = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  group->spacing = 10;
  group->childForceExpandHeight = false;
  auto* fitter = content->gameObject().AddComponent<engine::ContentSizeFitter>();
  // The fitter sets the height from what the group on the same object prefers; the width still
  // comes from the anchors, which span the screen.
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) Item(&content->gameObject(), 100, 60);
  Frame();
  EXPECT_NEAR(content->size().y, 4 * 60 + 3 * 10, 0.01f);
  EXPECT_NEAR(content->size().x, 1920.0f, 0.01f);

  // A row added later must make the list grow on the next frame, by 60 and one more spacing of 10,
  // from 270 to 340.
  Item(&content->gameObject(), 100, 60);
  Frame();
  EXPECT_NEAR(content->size().y, 5 * 60 + 4 * 10, 0.01f);
}

}  // namespace
