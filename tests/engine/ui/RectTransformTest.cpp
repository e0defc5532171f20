#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/ui/UITestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

class UIRects : public uitest::UITest {};

using engine::Rect;
using engine::Vector2;

struct RectCase {
  const char* name;
  int screenWidth;
  int screenHeight;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;  // screen pixels, y down
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class UIRectTransformMath : public uitest::UITest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(UIRectTransformMath, LaysOutUnderTheReferenceScaledToTheWidth) {
  const RectCase& c = GetParam();
  engine::Screen::SetSize(c.screenWidth, c.screenHeight);
  auto* rt = MakeRect("R", nullptr, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition);
  rt->pivot = c.pivot;
  Frame();
  uitest::ExpectRectNear(ScreenRect(*rt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    UIRectCases, UIRectTransformMath,
    ::testing::Values(
        RectCase{"Centre", 1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490, 200, 100}},
        RectCase{"CentreHalfScale", 960, 540, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {430, 245, 100, 50}},
        RectCase{"BottomLeftPivotAt1280", 1280, 720, {0, 0}, {0, 0}, {0, 0}, {300, 150}, {30, 60}, {20, 580, 200, 100}},
        RectCase{"TopRightAt2560", 2560, 1440, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {2413.3333f, 26.6667f, 133.3333f, 66.6667f}},
        RectCase{"StretchWithOffsets", 1920, 1080, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 1880, 1060}},
        RectCase{"StretchAt1280", 1280, 720, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, -30}, {0, 0}, {20, 10, 1240, 700}},
        RectCase{"HorizontalStripAtTop", 1920, 1080, {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 0, 1920, 120}},
        // A taller screen: width still decides, so the canvas is 1920 wide and 1440 tall.
        RectCase{"FourByThree", 1440, 1080, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {400, 200}, {0, 100}, {570, 855, 300, 150}}),
    testsupport::NameOfCase{});

TEST_F(UIRects, NestedRectsAnchorInsideTheirParentsAndFollowScaleAndRotation) {
  auto* panel = MakeRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 0});
  auto* child = MakeRect("Child", &panel->gameObject(), {1, 0}, {1, 0}, {50, 50}, {0, 0});
  child->pivot = {1, 0};
  panel->transform().SetLocalScale({2, 2, 1});
  Frame();
  // The panel is 800 x 400 on screen around (1060, 540); the child sits in its bottom-right corner.
  uitest::ExpectRectNear(ScreenRect(*panel), {660, 340, 800, 400});
  uitest::ExpectRectNear(ScreenRect(*child), {1360, 640, 100, 100});

  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalRotation(90.0f);
  Frame();
  // Turned a quarter anticlockwise about its pivot: its bottom-right corner goes to the top-right.
  uitest::ExpectRectNear(ScreenRect(*panel), {960, 340, 200, 400});
  const Vector2 corner = engine::UISystem::LocalToScreen(*child, {0, 0});
  EXPECT_NEAR(corner.x, 1160.0f, 0.01f);
  EXPECT_NEAR(corner.y, 340.0f, 0.01f);
}

TEST_F(UIRects, MovingTheTransformMovesTheAnchoredPosition) {
  auto* rt = MakeRect("R", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {10, 20});
  Frame();
  const engine::Vector3 at = rt->transform().localPosition();
  rt->transform().SetLocalPosition({at.x, at.y - 20.0f, at.z});
  Frame();
  EXPECT_NEAR(rt->anchoredPosition.y, 0.0f, 1e-4f);
  uitest::ExpectRectNear(ScreenRect(*rt), {920, 490, 100, 100});
  // And the other way: a new anchored position moves the transform.
  rt->anchoredPosition = {0, 100};
  Frame();
  EXPECT_NEAR(rt->transform().localPosition().y - at.y, 80.0f, 1e-3f);
}

// A rectangle laid out again with nothing changed keeps its last layout without working it out;
// each change of what the layout reads must still be followed, exactly as a first layout would.
TEST_F(UIRects, ALaidOutRectangleFollowsEveryChangeOfWhatItIsLaidOutFrom) {
  struct Change {
    const char* what;
    std::function<void(engine::RectTransform&, Rect&, engine::UIMatrix&)> apply;
  };
  const Change changes[] = {
      {"nothing", [](auto&, auto&, auto&) {}},
      {"anchored position", [](auto& r, auto&, auto&) { r.anchoredPosition = {12.0f, -7.0f}; }},
      {"size", [](auto& r, auto&, auto&) { r.sizeDelta = {40.0f, 90.0f}; }},
      {"anchors", [](auto& r, auto&, auto&) { r.anchorMin = {0.1f, 0.2f}; r.anchorMax = {0.9f, 0.6f}; }},
      {"pivot", [](auto& r, auto&, auto&) { r.pivot = {0.0f, 1.0f}; }},
      {"parent rectangle", [](auto&, auto& parent, auto&) { parent = {-300.0f, -100.0f, 600.0f, 200.0f}; }},
      {"parent matrix", [](auto&, auto&, auto& m) { m = engine::UIMatrix::TRS({5.0f, 9.0f}, 30.0f, {2.0f, 2.0f}); }},
      {"rotation", [](auto& r, auto&, auto&) { r.transform().SetLocalRotation(15.0f); }},
      {"scale", [](auto& r, auto&, auto&) { r.transform().SetLocalScale({0.5f, 3.0f, 1.0f}); }},
      {"moved transform", [](auto& r, auto&, auto&) { r.transform().SetLocalPosition({3.0f, 4.0f, 0.0f}); }},
      {"zero of the other sign", [](auto& r, auto&, auto&) { r.anchoredPosition.x = -0.0f; }},
  };
  Rect parent{-200.0f, -50.0f, 400.0f, 100.0f};
  engine::UIMatrix parentToCanvas = engine::UIMatrix::Translation({640.0f, 360.0f});
  auto* kept = MakeRect("kept", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
  kept->Recalculate(parent, parentToCanvas);
  for (const Change& change : changes) {
    change.apply(*kept, parent, parentToCanvas);
    const engine::Vector3 before = kept->transform().localPosition();
    // A rectangle laid out for the first time from the same state.
    auto* fresh = MakeRect("fresh", nullptr, kept->anchorMin, kept->anchorMax, kept->sizeDelta, kept->anchoredPosition);
    fresh->pivot = kept->pivot;
    fresh->transform().SetLocalRotation(kept->transform().localRotation());
    fresh->transform().SetLocalScale(kept->transform().localScale());
    fresh->transform().SetLocalPosition(before);
    fresh->Recalculate(parent, parentToCanvas);
    kept->Recalculate(parent, parentToCanvas);
    if (std::string(change.what) != "moved transform") {
      EXPECT_EQ(kept->anchoredPosition.x, fresh->anchoredPosition.x) << change.what;
      EXPECT_EQ(kept->rect().x, fresh->rect().x) << change.what;
      EXPECT_EQ(kept->rect().width, fresh->rect().width) << change.what;
      EXPECT_EQ(kept->rect().height, fresh->rect().height) << change.what;
      EXPECT_EQ(kept->LocalToCanvas({1.0f, 1.0f}), fresh->LocalToCanvas({1.0f, 1.0f})) << change.what;
      EXPECT_EQ(kept->transform().localPosition(), fresh->transform().localPosition()) << change.what;
    } else {
      // The move is taken into the anchored position, as the layout promises, not undone.
      EXPECT_NEAR(kept->transform().localPosition().x, before.x, 1e-4f);
      EXPECT_NEAR(kept->transform().localPosition().y, before.y, 1e-4f);
    }
    engine::World::Destroy(&fresh->gameObject());
  }
}

TEST_F(UIRects, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
  auto* rt = MakeRect("R", nullptr, {0, 0}, {1, 1}, {0, 0});
  rt->pivot = {0.25f, 0.75f};
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  Frame();
  uitest::ExpectRectNear(ScreenRect(*rt), {10, 40, 1880, 1020});
  EXPECT_NEAR(rt->offsetMin().x, 10.0f, 1e-4f);
  EXPECT_NEAR(rt->offsetMax().y, -40.0f, 1e-4f);

  rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 500.0f);
  Frame();
  EXPECT_NEAR(rt->size().x, 500.0f, 1e-3f);
}

TEST_F(UIRects, SafeAreaAnchorsKeepAPanelClearOfACutOut) {
  engine::Screen::SetSize(2000, 1000);
  engine::Screen::SetSafeArea({100, 0, 1900, 1000});
  const engine::Rect safe = engine::Screen::safeArea();
  auto* panel = MakeRect("Safe", nullptr, {safe.x / 2000.0f, safe.y / 1000.0f},
                         {(safe.x + safe.width) / 2000.0f, (safe.y + safe.height) / 1000.0f}, {0, 0});
  Frame();
  EXPECT_FLOAT_EQ(panel->anchorMin.x, 0.05f);
  uitest::ExpectRectNear(ScreenRect(*panel), {100, 0, 1900, 1000}, 0.05f);
  // A new screen size clears the test's safe area: the whole screen again.
  engine::Screen::SetSize(1920, 1080);
  const engine::Rect whole = engine::Screen::safeArea();
  EXPECT_EQ(whole, (engine::Rect{0, 0, 1920, 1080}));
}

// Frames lay out only what is shown; a hidden screen must still have the rectangle its anchors
// give when it is read while hidden or drawn on the frame it is shown.
TEST_F(UIRects, AHiddenScreenKeepsTheRectangleItsAnchorsGiveAndIsLaidOutWhenShown) {
  auto* screen = MakeRect("Screen", nullptr, {0, 0}, {1, 1}, {0, 0});
  auto* panel = MakeRect("Panel", &screen->gameObject(), {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0});
  screen->gameObject().SetActive(false);
  Frame();
  uitest::ExpectRectNear(ScreenRect(*panel), {480, 270, 960, 540});

  // A new screen size reaches it while it is hidden.
  engine::Screen::SetSize(1280, 1024);
  Frame();
  uitest::ExpectRectNear(ScreenRect(*panel), {320, 256, 640, 512});

  // Moved while hidden, then shown: it is where it was put by the time it is drawn.
  panel->anchoredPosition = {96.0f, 0.0f};  // canvas units: 64 px at two thirds of the reference width
  screen->gameObject().SetActive(true);
  ui_->Draw();
  uitest::ExpectRectNear(ScreenRect(*panel), {384, 256, 640, 512});
}

TEST_F(UIRects, CanvasScaleFactorFollowsTheWidthUnlessMatchedToHeight) {
  EXPECT_FLOAT_EQ(canvas_->ScaleFactorFor(1280, 720), 1280.0f / 1920.0f);
  EXPECT_FLOAT_EQ(canvas_->ScaleFactorFor(2560, 1000), 2560.0f / 1920.0f);
  canvas_->matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(canvas_->ScaleFactorFor(2560, 1080), 1.0f);
}

}  // namespace
