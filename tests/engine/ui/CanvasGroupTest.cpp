/*
 * Checks on a 1920 x 1080 screen how canvas groups, rect masks and canvas order decide what is
 * drawn and what a raycast hits. A test builds a small tree, calls Frame() so that layout and draw
 * items catch up, then reads drawItems() or asks for the object at a screen point, mostly the
 * middle, (960, 540). Several changes are followed by a raycast with no Frame() between, because
 * they must count at once; a Frame() added there would hide a stale answer.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

class UIGroupsAndRaycasts : public uitest::UITest {};

// Gives the first item drawn for an object of that name, or null when there is none. The pointer
// leads into the given vector, so look the item up again after a Frame().
const engine::UIDrawItem* ItemNamed(const std::vector<engine::UIDrawItem>& items, const std::string& name) {
  for (const auto& i : items) {
    if (i.objectName == name) return &i;
  }
  return nullptr;
}

TEST_F(UIGroupsAndRaycasts, GroupsCascadeAlphaInteractableAndBlockingUnlessTheChainIsCut) {
  auto* outer = MakeRect("Outer", nullptr, {0, 0}, {1, 1}, {0, 0});
  auto* outerGroup = outer->gameObject().AddComponent<engine::CanvasGroup>();
  outerGroup->alpha = 0.5f;
  outerGroup->interactable = false;
  auto* inner = MakeRect("Inner", &outer->gameObject(), {0, 0}, {1, 1}, {0, 0});
  auto* innerGroup = inner->gameObject().AddComponent<engine::CanvasGroup>();
  innerGroup->alpha = 0.5f;
  auto* image = MakeImage("Leaf", &inner->gameObject());
  image->color = {1, 0, 0, 0.8f};
  auto* button = image->gameObject().AddComponent<engine::Button>();
  // No transition, so that the disabled state has no say in the alpha measured below.
  button->transition = engine::Selectable::Transition::None;
  Frame();

  const auto* drawn = ItemNamed(ui_->drawItems(), "Leaf");
  ASSERT_NE(drawn, nullptr);
  // Alphas multiply down the chain: 0.8 for the image, 0.5 for Inner and 0.5 for Outer give 0.2.
  EXPECT_NEAR(drawn->color.a, 0.8f * 0.25f, 1e-5f);
  // Inner is interactable itself; one group above it that is not is enough to disable the button.
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(button->currentSelectionState(), engine::Selectable::SelectionState::Disabled);

  // Cuts Outer off from here down: the alpha becomes 0.8 * 0.5 = 0.4, and Outer's interactable =
  // false no longer reaches the button.
  innerGroup->ignoreParentGroups = true;
  Frame();
  EXPECT_NEAR(ItemNamed(ui_->drawItems(), "Leaf")->color.a, 0.8f * 0.5f, 1e-5f);
  EXPECT_TRUE(button->IsInteractable());

  // Blocking off anywhere up the chain lets the pointer through.
  innerGroup->ignoreParentGroups = false;
  outerGroup->blocksRaycasts = false;
  EXPECT_EQ(ui_->Raycast({960, 540}), nullptr);
  outerGroup->blocksRaycasts = true;
  EXPECT_EQ(ui_->Raycast({960, 540}), &image->gameObject());
}

// The pointer's walk keeps each canvas's components as it found them; one going away this
// frame, or one added, must count at once, as a fresh look at the objects would.
TEST_F(UIGroupsAndRaycasts, RaycastSeesComponentsGoingAndComingWithinTheFrame) {
  auto* panel = MakeRect("Panel", nullptr, {0, 0}, {1, 1}, {0, 0});
  // The whole screen's size whatever the panel's, so that it reaches past a shrunk panel.
  auto* back = MakeImage("Back", &panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1920, 1080});
  auto* front = MakeImage("Front", &panel->gameObject());
  engine::GameObject& frontObject = front->gameObject();
  Frame();
  ASSERT_EQ(ui_->Raycast({960, 540}), &frontObject);

  // The raycast follows without a Frame(), so the dying image must already be passed over and the
  // hit fall to Back behind it.
  engine::World::Destroy(front);  // going, not yet gone
  EXPECT_EQ(ui_->Raycast({960, 540}), &back->gameObject());
  Frame();
  // The object outlived its image. The new image has seen no Frame() yet, but must already take
  // the hit.
  auto* again = frontObject.AddComponent<engine::Image>();
  EXPECT_EQ(ui_->Raycast({960, 540}), &frontObject);

  auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(ui_->Raycast({960, 540}), nullptr);
  engine::World::Destroy(group);
  EXPECT_EQ(ui_->Raycast({960, 540}), &again->gameObject());

  auto* mask = panel->gameObject().AddComponent<engine::RectMask2D>();
  // The panel's anchors span the screen, so sizeDelta is added to its size: 1920 - 1800 = 120 and
  // 1080 - 1000 = 80. The window runs from x 900 to 1020 and from y 500 to 580, which leaves (100,
  // 100) outside.
  panel->sizeDelta = {-1800.0f, -1000.0f};  // a 120 x 80 window in the middle
  Frame();
  EXPECT_EQ(ui_->Raycast({100, 100}), nullptr) << "outside the mask";
  engine::World::Destroy(mask);
  EXPECT_EQ(ui_->Raycast({100, 100}), &back->gameObject()) << "the back image reaches past the panel once unmasked";

  // Destroying the parent must take both children out of the raycast at once, too.
  engine::World::Destroy(&panel->gameObject());
  EXPECT_EQ(ui_->Raycast({960, 540}), nullptr);
}

TEST_F(UIGroupsAndRaycasts, RaycastFindsTheTopmostTargetBySortOrderThenSiblingOrder) {
  auto* back = MakeImage("Back", nullptr, {0, 0}, {1, 1}, {0, 0});
  auto* front = MakeImage("Front", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
  auto* notTarget = MakeImage("Decoration", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50});
  notTarget->raycastTarget = false;
  Frame();

  auto hits = ui_->RaycastAll({960, 540});
  // Three images lie under the middle, but Decoration is no raycast target, so it neither appears
  // in the list nor hides Front. Hits come topmost first.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, &front->gameObject());
  EXPECT_EQ(hits[1].gameObject, &back->gameObject());
  EXPECT_EQ(ui_->Raycast({10, 10}), &back->gameObject());

  // Later siblings draw above: moving Back last puts it on top.
  back->transform().SetSiblingIndex(2);
  Frame();
  EXPECT_EQ(ui_->Raycast({960, 540}), &back->gameObject());
  // Draw items run from the bottom up, so the topmost object is the last one.
  EXPECT_EQ(ui_->drawItems().back().objectName, "Back");

  // Between canvases the sort order decides, not the hierarchy.
  engine::GameObject* overlay = engine::World::CreateGameObject("Overlay");
  overlay->AddComponent<engine::RectTransform>();
  auto* overlayCanvas = overlay->AddComponent<engine::Canvas>();
  // Below the test's own canvas, so Popup is drawn first and Back keeps the hit, although Overlay
  // was created later.
  overlayCanvas->sortingOrder = -1;
  auto* popup = MakeImage("Popup", overlay);
  Frame();
  EXPECT_EQ(ui_->Raycast({960, 540}), &back->gameObject());
  EXPECT_EQ(ui_->drawItems().front().objectName, "Popup");
  overlayCanvas->sortingOrder = 10;
  Frame();
  EXPECT_EQ(ui_->Raycast({960, 540}), &popup->gameObject());
  // Deactivating counts without a Frame(), as destroying does.
  popup->gameObject().SetActive(false);
  EXPECT_EQ(ui_->Raycast({960, 540}), &back->gameObject());
}

TEST_F(UIGroupsAndRaycasts, MasksClipDrawingAndHits) {
  auto* viewport = MakeRect("Viewport", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
  viewport->gameObject().AddComponent<engine::RectMask2D>();
  auto* big = MakeImage("Big", &viewport->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 1000});
  Frame();
  const auto* drawn = ItemNamed(ui_->drawItems(), "Big");
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->clipped);
  // The clip is the viewport's screen rect: 200 x 200 around (960, 540) starts at (860, 440).
  uitest::ExpectRectNear(drawn->clip, {860, 440, 200, 200});
  EXPECT_EQ(ui_->Raycast({960, 540}), &big->gameObject());
  // Big spans x 460 to 1460, so it does lie under x = 700; the miss comes from the mask, which
  // begins at x = 860.
  EXPECT_EQ(ui_->Raycast({700, 540}), nullptr);
}


}  // namespace
