/*
 * Tests a component that bends a line of text along a curve by moving and turning the corners of
 * its characters. MakeWarped builds the text first and the warp component on top, and leaves the
 * newest text in a shared member. The geometry tests force a mesh, copy the characters, warp, and
 * compare the two sets. The remaining tests run frames instead, to see which message ends up in
 * the text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StringDatabase.h"
#include "engine/text/Text.h"
#include "tests/ui/Widgets/WidgetTestSupport.h"
#include "ui/Widgets/WarpedText.h"
#include "tests/support/ScopedGlobals.h"

namespace {

class WarpedTextTest : public widgettest::WidgetTest {
 protected:
  // Wrapping is off so that the message stays on one line. A second call in the same test points
  // `text` at the new object, while the earlier one stays in the scene.
  WarpedText* MakeWarped(const std::string& message) {
    auto* rect = MakeRect("Title", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 200});
    text = rect->gameObject().AddComponent<engine::Text>();
    text->EditSettings().wrapping = false;
    // The geometry tests build the mesh without running a frame, so the size is given to the text
    // directly.
    text->SetRectSize({1200, 200});
    text->SetText(message);
    return rect->gameObject().AddComponent<WarpedText>();
  }
  static float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

  engine::Text* text = nullptr;
  // Restores the localization state, which outlives a single test, when the fixture is destroyed.
  testsupport::ScopedLocalization locales_;  // a test selects English
};

TEST_F(WarpedTextTest, EachCharacterRidesTheCurveRigidlyAndLeansWithItsSlope) {
  WarpedText* warped = MakeWarped("WWWWWWWWWWWW");
  warped->CurveScale = 20.0f;
  text->ForceMeshUpdate();
  // Has to be a copy, since WarpText changes the text's own characters. The mesh is forced first
  // so that the copy holds unwarped corners.
  const std::vector<engine::CharacterInfo> before = text->characters();
  const float minX = text->layout().MinX();
  const float maxX = text->layout().MaxX();
  // Also keeps the division by the line's width below from dividing by zero.
  ASSERT_GT(maxX, minX) << "the test needs a font";
  warped->WarpText();
  const std::vector<engine::CharacterInfo>& after = text->characters();
  ASSERT_EQ(after.size(), before.size());

  int rising = 0, falling = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Corners 0 and 2 are opposite, so their midpoint is the quad's centre, while 0 and 1 are the
    // bottom and top of the same side.
    const auto& b = before[i].vertices;
    const auto& a = after[i].vertices;
    // Rigid: sides and diagonals keep their lengths.
    EXPECT_NEAR(Distance(a[0], a[2]), Distance(b[0], b[2]), 1e-3f);
    EXPECT_NEAR(Distance(a[0], a[1]), Distance(b[0], b[1]), 1e-3f);
    const float midX = (b[0].x + b[2].x) * 0.5f;
    // The character's place along the line, from 0 at the left edge to 1 at the right, which is
    // the curve's input.
    const float t = (midX - minX) / (maxX - minX);
    const float lift = warped->VertexCurve.Evaluate(t) * warped->CurveScale;
    // Turned about the pivot (mid x on the baseline), which is lifted by the curve's value
    // there: the quad's centre keeps its distance from the lifted pivot.
    const engine::Vector2 oldCentre{(b[0].x + b[2].x) * 0.5f, (b[0].y + b[2].y) * 0.5f};
    const engine::Vector2 newCentre{(a[0].x + a[2].x) * 0.5f, (a[0].y + a[2].y) * 0.5f};
    const float baseline = before[i].baseline;
    EXPECT_NEAR(Distance(newCentre, {midX, baseline + lift}), Distance(oldCentre, {midX, baseline}), 1e-3f);
    EXPECT_TRUE(std::isfinite(newCentre.y));
    // Leaning: on a rising stretch the top edge moves back (left), on a falling one forward.
    if (t > 0.05f && t < 0.2f) {
      ++rising;
      EXPECT_LT(a[1].x, a[0].x);
    } else if (t > 0.3f && t < 0.45f) {
      ++falling;
      EXPECT_GT(a[1].x, a[0].x);
    }
  }
  // The slope checks run only for characters inside the two ranges, so the counts prove that some
  // were there. Twelve equal letters have their middles near 1.5 / 12 = 0.125 and 4.5 / 12 =
  // 0.375, one in each range.
  EXPECT_GT(rising, 0);
  EXPECT_GT(falling, 0);
}

TEST_F(WarpedTextTest, AFlatCurveLeavesItUprightAndASingleCharacterStaysFinite) {
  struct Case {
    const char* message;
    bool flat;
    float tolerance;
  };
  // One character sits in the curve's middle valley: lifted by nothing, turned by a hair.
  for (const Case& c : {Case{"Flat line", true, 1e-4f}, Case{"W", false, 0.05f}}) {
    SCOPED_TRACE(c.message);
    WarpedText* warped = MakeWarped(c.message);
    // Two keys at height 0 give neither lift nor slope, so the tolerance can be much tighter than
    // for the default curve.
    if (c.flat) warped->VertexCurve = engine::AnimationCurve({{0.0f, 0.0f}, {1.0f, 0.0f}});
    text->ForceMeshUpdate();
    const std::vector<engine::CharacterInfo> before = text->characters();
    warped->WarpText();
    for (std::size_t i = 0; i < before.size(); ++i) {
      for (std::size_t v = 0; v < 4; ++v) {
        const engine::Vector2 now = text->characters()[i].vertices[v];
        // Stops at the first corner that is not finite, before the comparisons add their own
        // failures.
        ASSERT_TRUE(std::isfinite(now.x) && std::isfinite(now.y));
        EXPECT_NEAR(now.x, before[i].vertices[v].x, c.tolerance);
        EXPECT_NEAR(now.y, before[i].vertices[v].y, c.tolerance);
      }
    }
  }
}

TEST_F(WarpedTextTest, AnEmptyMessageChangesNothing) {
  WarpedText* warped = MakeWarped("");
  Frames(3);
  // Called directly as well, so that warping a text with no characters is covered whatever the
  // frames did.
  warped->WarpText();
  EXPECT_EQ(text->text(), "");
  EXPECT_EQ(text->characterCount(), 0);

  // No message authored: the authored text stays as it is.
  WarpedText* unset = MakeWarped("Authored");
  Frames(3);
  EXPECT_EQ(unset->gameObject().GetComponent<engine::Text>()->text(), "Authored");
}

TEST_F(WarpedTextTest, ShowsTheLocalizedMessageOnceItArrives) {
  // The locales have to be loaded before one can be selected.
  ASSERT_TRUE(engine::StringDatabase::Instance().LoadLocales());
  engine::LocalizationSettings::Instance().SetSelectedLocale({"en"});
  WarpedText* warped = MakeWarped("");
  // Set after the component was added, so it must pick up a message that arrives late.
  warped->messageString = {"UI-Strings", "TAP_TO_START", {}};
  // The string comes in at some later frame. The loop allows 3000 frames with at least a
  // millisecond between them, about three seconds, and the check after it shows the actual text if
  // that was not enough.
  for (int i = 0; i < 3000 && text->text() != "Tap to start"; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(text->text(), "Tap to start");
}

}  // namespace
