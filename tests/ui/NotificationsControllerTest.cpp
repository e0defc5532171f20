/*
 * Checks how notifications share three on-screen slots. An immediate message takes a free slot at
 * once, or joins the pending list when there is none; a queued one waits in that list until
 * HandlePending. A shown message slides in for 0.5 s, holds for 5 s and slides out for 0.5 s on
 * real time. After HandlePending, slot i starts 0.5 x i seconds late and a slot that ends takes
 * the next pending message. The tests step along this timeline and read positions, texts and use
 * flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/text/CharacterInfo.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UIManagerFixture.h"
#include "ui/NotificationUI.h"
#include "ui/NotificationsController.h"

namespace {

using Platform = engine::Application::Platform;

// The notifications made by the UI manager from their shipped templates.
class NotificationsTest : public UIManagerFixture {
 protected:
  void SetUp() override {
    UIManagerFixture::SetUp();
    Boot(Platform::Mobile);
    notifications = manager_->Notifications.get();
    ASSERT_NE(notifications, nullptr);
    ASSERT_EQ(notifications->uiNotifications().size(), 3u);
    Run(0.05);  // one layout, so the rectangles have their sizes
  }

  NotificationUI& Slot(int i) { return *notifications->uiNotifications()[static_cast<std::size_t>(i)]; }
  float SlotX(int i) { return Slot(i).rect->anchoredPosition.x; }
  // Built from the controller's own laid-out width, so it is meaningful once the set-up has run
  // its layout.
  float StartX() { return notifications->GetComponent<engine::RectTransform>()->size().x + 100.0f; }
  std::string Primary(int i) { return Slot(i).primaryText->text(); }
  std::vector<bool> InUse() {
    return {Slot(0).inUse(), Slot(1).inUse(), Slot(2).inUse()};
  }
  void Immediate(const std::string& title, const std::string& line = "") {
    notifications->ShowImmediate(icon, title, line);
  }
  void Queue(const std::string& title, const std::string& line = "") { notifications->Enqueue(icon, title, line); }

  NotificationsController* notifications = nullptr;
  engine::Sprite icon = engine::Sprite::FromPath("sprites/ui/skins/Pixel.png");
};

TEST_F(NotificationsTest, SlotsWaitHiddenBeyondTheRightEdgeOneHeightApart) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Slot(i).gameObject().activeSelf());
    EXPECT_FALSE(Slot(i).inUse());
  }
  // No frame runs between showing and checking, so the slots are caught at their start place
  // before any movement.
  Immediate("a");
  Immediate("b");
  Immediate("c");
  const float h = Slot(0).rect->size().y;
  ASSERT_GT(h, 0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(SlotX(i), StartX()) << "slot " << i;
    // Positions go down to the middle of each slot with a gap of 20: for a height of 100 they are
    // -50, -170 and -290.
    EXPECT_FLOAT_EQ(Slot(i).rect->anchoredPosition.y, -(h / 2.0f + (h + 20.0f) * static_cast<float>(i)))
        << "slot " << i;
    EXPECT_TRUE(Slot(i).gameObject().activeSelf());
  }
}

TEST_F(NotificationsTest, ANotificationSlidesInHoldsAndLeavesAfterSixSecondsEvenWhilePaused) {
  // Game time stands still at a scale of 0, so the movements below have to come from real time.
  engine::Time::SetTimeScale(0.0f);
  Immediate("Achievement", "Done it");
  Run(0.25);
  EXPECT_LT(SlotX(0), StartX()) << "sliding in on real time";
  Run(0.3);  // 0.55 s
  EXPECT_FLOAT_EQ(SlotX(0), 0.0f);
  Run(0.2);  // 0.75 s
  EXPECT_NE(Slot(0).transform().localScale().x, 1.0f) << "the punch plays at the start of the hold";
  Run(4.5);  // 5.25 s
  EXPECT_FLOAT_EQ(SlotX(0), 0.0f) << "held 5 s";
  EXPECT_FLOAT_EQ(Slot(0).transform().localScale().x, 1.0f) << "the punch lasts 1 s";
  EXPECT_TRUE(Slot(0).inUse());
  Run(0.5);  // 5.75 s
  EXPECT_GT(SlotX(0), 0.0f) << "leaving";
  EXPECT_TRUE(Slot(0).inUse());
  Run(0.35);  // 6.1 s
  EXPECT_FALSE(Slot(0).inUse());
  EXPECT_FALSE(Slot(0).gameObject().activeSelf());
  // A finished slot is parked by its own width plus 100, not by the controller's width that the
  // start place uses.
  EXPECT_FLOAT_EQ(Slot(0).rect->anchoredPosition.x, Slot(0).rect->size().x + 100.0f);
  EXPECT_FLOAT_EQ(Slot(0).transform().localScale().x, 1.0f);
}

TEST_F(NotificationsTest, AFourthImmediateNotificationWaitsForTheNextHandlePending) {
  Immediate("1");
  Immediate("2");
  Immediate("3");
  Immediate("4");
  EXPECT_EQ(InUse(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Primary(0), "1");
  EXPECT_EQ(Primary(2), "3");
  ASSERT_EQ(notifications->pendingNotifications().size(), 1u);
  EXPECT_EQ(notifications->pendingNotifications().front().primaryMessage, "4");

  // The ends of immediate ones start nothing.
  Run(6.2);
  // The three have ended by 6.2 s, so immediate messages start together. With the steps of
  // HandlePending slot 2 would have run until 7 s.
  EXPECT_EQ(InUse(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(notifications->pendingNotifications().size(), 1u);

  notifications->HandlePending();
  EXPECT_EQ(InUse(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Primary(0), "4");
  EXPECT_TRUE(notifications->pendingNotifications().empty());
}

TEST_F(NotificationsTest, QueuedOnesShowOnlyAtHandlePendingAndDrainThreeAtATimeInOrder) {
  for (const char* title : {"1", "2", "3", "4", "5"}) Queue(title);
  Run(1.0);
  EXPECT_EQ(InUse(), (std::vector<bool>{false, false, false})) << "queueing shows nothing";

  notifications->HandlePending();
  EXPECT_EQ(InUse(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Primary(0), "1");
  EXPECT_EQ(Primary(1), "2");
  EXPECT_EQ(Primary(2), "3");
  EXPECT_EQ(notifications->pendingNotifications().size(), 2u);

  // Slot i starts 0.5 x i seconds after the call.
  Run(0.25);
  EXPECT_LT(SlotX(0), StartX());
  EXPECT_FLOAT_EQ(SlotX(1), StartX());
  Run(0.5);
  EXPECT_LT(SlotX(1), StartX());
  EXPECT_FLOAT_EQ(SlotX(2), StartX());
  Run(0.5);
  EXPECT_LT(SlotX(2), StartX());

  // Slot 0 ends at 6 s and takes the fourth at once (its delay is 0); slot 1 ends at 6.5 s and
  // takes the fifth, which starts 0.5 s later.
  Run(6.1 - 1.25);
  EXPECT_TRUE(Slot(0).inUse());
  EXPECT_EQ(Primary(0), "4");
  EXPECT_TRUE(Slot(1).inUse());
  // Slot 1 began at 0.5 s, so at 6.1 s its first message still has 0.4 s to run.
  EXPECT_EQ(Primary(1), "2");
  Run(0.5);
  EXPECT_EQ(Primary(1), "5");
  EXPECT_TRUE(notifications->pendingNotifications().empty());
  EXPECT_FLOAT_EQ(SlotX(1), StartX()) << "waiting for its slot's delay";
  // 7.1 s: the fifth has started; slot 2 ended at 7 s with nothing left to show.
  Run(0.5);
  EXPECT_LT(SlotX(1), StartX());
  EXPECT_FALSE(Slot(2).inUse());
}

TEST_F(NotificationsTest, HandlePendingFillsOnlyFreeSlotsAndKeepsTheirDelays) {
  Immediate("busy");
  Queue("a");
  Queue("b");
  Queue("c");
  // Slot 0 is taken, so a and b go to slots 1 and 2 and c stays in the list. The delay goes by
  // slot index, not by the order of the messages, so a waits 0.5 s although it is the first one
  // shown.
  notifications->HandlePending();
  EXPECT_EQ(Primary(0), "busy");
  EXPECT_EQ(Primary(1), "a");
  EXPECT_EQ(Primary(2), "b");
  ASSERT_EQ(notifications->pendingNotifications().size(), 1u);
  EXPECT_EQ(notifications->pendingNotifications().front().primaryMessage, "c");
  Run(0.25);
  EXPECT_FLOAT_EQ(SlotX(1), StartX()) << "slot 1 starts 0.5 s after the call although slot 0 was busy";
}

TEST_F(NotificationsTest, AnEmptySecondLineHidesTheSecondText) {
  Immediate("Title", "");
  Immediate("Title", "Second");
  EXPECT_FALSE(Slot(0).secondaryText->gameObject().activeSelf());
  EXPECT_TRUE(Slot(1).secondaryText->gameObject().activeSelf());
  EXPECT_EQ(Slot(1).secondaryText->text(), "Second");
  EXPECT_EQ(Slot(1).icon->sprite.path, icon.path);
  EXPECT_TRUE(Slot(1).icon->preserveAspect);
}

// Collects the characters that the text lays out, since a rich text's string can hold markup that
// does not appear on screen.
std::u32string Shown(engine::Text& text) {
  std::u32string shown;
  for (const engine::CharacterInfo& c : text.characters()) shown += c.character;
  return shown;
}

TEST_F(NotificationsTest, MarkupInAMessageIsShownAsWritten) {
  const std::string title = "<color=red>Bolt</color> <size=200>";
  const std::string line = "</noparse><b>x";
  // With rich text off the tags would show as written anyway and the first half would prove
  // nothing. The closing noparse tag in the second line tries to end an escape early.
  ASSERT_TRUE(Slot(0).primaryText->settings().richText);
  Immediate(title, line);
  // Widening char by char is right here because both messages are plain ASCII.
  EXPECT_EQ(Shown(*Slot(0).primaryText), std::u32string(title.begin(), title.end()));
  EXPECT_EQ(Shown(*Slot(0).secondaryText), std::u32string(line.begin(), line.end()));
  // A text that reads no markup takes the message unchanged.
  Slot(1).primaryText->EditSettings().richText = false;
  // Slot 0 is still in use, so this message lands in slot 1, whose rich text was just switched
  // off.
  Immediate(title);
  EXPECT_EQ(Slot(1).primaryText->text(), title);
  EXPECT_EQ(Shown(*Slot(1).primaryText), std::u32string(title.begin(), title.end()));
}

}  // namespace
