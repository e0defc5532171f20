/*
 * Follows the UI manager of a fully booted game through one scene change, from the title to the
 * hub. The fade's canvas group and the touch controls are looked up before the load and read again
 * after it, which works because the manager persists and its canvas lies beneath it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "flow/Managers/GameManager.h"
#include "services/TouchUIController.h"
#include "tests/support/GameHarness.h"
#include "ui/UIManager.h"

namespace {
engine::CanvasGroup* FadeOf(UIManager& ui) {
  return ui.fadeScreenObject()->GetComponent<engine::CanvasGroup>();
}
}  // namespace

// The UI manager as the start-up sequence makes it, across real scene changes.
TEST(UIManagerInGame, ASceneChangeKeepsTapsBlockedUntilItsFadeInEnds) {
  testsupport::GameHarness harness;
  ASSERT_TRUE(harness.BootToTitle());
  UIManager* ui = harness.ui();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->mainCanvasObject(), nullptr) << "the game's initialisation set the UI up";
  EXPECT_TRUE(ui->gameObject().persistent());
  EXPECT_EQ(ui->CurrentControllerType, InputDeviceKind::Touch) << "the phone build";
  auto* touch = ui->mainCanvasObject()->GetComponentInChildren<Velmora::TouchUIController>(true);
  ASSERT_NE(touch, nullptr);
  EXPECT_FALSE(touch->gameObject().activeSelf()) << "no touch controls in a menu scene";

  engine::CanvasGroup* fade = FadeOf(*ui);
  const std::string hub = harness.game()->hubScene.scenePath;
  harness.game()->LoadLevel(SceneReference(hub), 0.5f);
  ASSERT_TRUE(harness.RunUntil([&] { return harness.InScene(hub); }));
  // From the load on, every frame blocks taps until the fade in is over.
  bool blockedThroughout = true;
  // The condition doubles as a probe: it runs on each check and remembers a single moment in which
  // the fade was visible without blocking, which a look at the end would miss.
  ASSERT_TRUE(harness.RunUntil([&] {
    if (fade->alpha > 0.0f && !fade->blocksRaycasts) blockedThroughout = false;
    return fade->alpha == 0.0f;
  }));
  EXPECT_TRUE(blockedThroughout);
  // One more frame lets the end of the fade release the block after alpha has reached 0.
  harness.Frame();
  EXPECT_FALSE(fade->blocksRaycasts);
  EXPECT_EQ(harness.ui(), ui) << "the same manager after the load";
  EXPECT_TRUE(touch->gameObject().activeSelf()) << "touch controls in the hub";
  EXPECT_EQ(touch->Mode(), Velmora::TouchControllerMode::Default);
}
