/*
 * Drives the skins screen in the running game, from the hub through the pause menu, with pad taps
 * and clicks. Setup writes the unlocked skins and the skins waiting for their reveal before it
 * opens the screen, since opening uses up the waiting list. The tests then follow the reveal, the
 * reading of locked cards, the choice of a skin with its celebration, the ways back, the drawn
 * hero preview and the hub's reminder. Much of this happens while the time scale is 0, so waits
 * are counted in harness frames.
 */
#include "ui/SkinsScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "engine/locale/LocalizedText.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawItem.h"
#include "engine/ui/UISystem.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"
#include "ui/SkinReminderUI.h"
#include "ui/ToggleSkinButton.h"
#include "ui/UIManager.h"

namespace {

using ID = DefinedSkins::ID;
using engine::GamepadElement;

constexpr const char* k_Hub = "scenes/Hub.json";

// The game in the hub with a new game in slot 0, paused, and the skins screen opened over the
// pause screen as its Skins entry opens it. Two skins (Bot of Gold and Pixel) were unlocked since
// the last visit; the others but the default one are locked.
class SkinsScreenTest : public ::testing::Test {
 protected:
  SkinsScreenTest() : game(Options()) {}

  // Static because the constructor calls it to initialise the harness, before any member of the
  // fixture exists. The mouse has to act as a finger for the tests that click.
  static testsupport::GameHarness::Options Options() {
    testsupport::GameHarness::Options options;
    options.mouseAsTouch = true;
    return options;
  }

  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero && game.ui(); }, 1200))
        << "the game never started";
    // The new game comes first, as the unlocks below are written into its save data.
    gm().SaveManager.NewGame(0);
    ASSERT_TRUE(game.LoadAndSettle(k_Hub));
    GameSaveData& save = *gm().GameData();
    // An emptied set replaces whatever the new game unlocked, so exactly these three skins are
    // open whatever the defaults are.
    save.UNLOCKED_SKINS = OrderedIdSet{};
    for (ID id : {ID::Normal, ID::BotOfGold, ID::Pixel}) save.UNLOCKED_SKINS->Add(static_cast<int>(id));
    // This static list is filled after the hub has loaded and before the screen opens. The first
    // test finds it empty right after the opening.
    DefinedSkins::SkinsToAnimateUnlock = {ID::BotOfGold, ID::Pixel};
    Open();
    screen = engine::World::FindObjectOfType<SkinsScreen>();
    ASSERT_NE(screen, nullptr);
    // The tests look cards up by skin ID, so the number of cards is checked before any of them is
    // indexed.
    ASSERT_EQ(screen->allToggles.size(), 9u);
  }

  // Paused with the pad's Start, as a player pauses; then the pause screen's Skins entry.
  void Open() {
    // After going back from the skins screen the game is still paused, so a repeated Open skips
    // the Start tap and only swaps the menus.
    if (!gm().GameIsPaused) {
      game.TapPad(GamepadElement::Start);
      ASSERT_TRUE(game.RunUntil([this] { return gm().GameIsPaused; }, 30));
    }
    game.ui()->TogglePauseMenu(false);
    game.ui()->ToggleSkinsMenu(true);
    game.Frame();
  }

  // Rounds to the nearest whole frame at 60 a second: 0.375 s is 22.5 frames and becomes 23, while
  // 0.2 s is 12.
  void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    game.Frames(frames);
  }

  GameManager& gm() { return *game.game(); }
  Hero& hero() { return *gm().hero; }
  // Uses the numeric value of the ID as the index, so the toggles must stand in the order of the
  // enum. It needs screen, which SetUp fills in after opening.
  ToggleSkinButton& card(ID id) { return *screen->allToggles[static_cast<std::size_t>(id)].get(); }
  // A silhouette is a tint of exactly zero in red, green and blue; alpha is not looked at. A card
  // without a picture counts as not black.
  bool Black(ID id) {
    const engine::Image* icon = card(id).skinGraphicImage();
    return icon && icon->color.r == 0.0f && icon->color.g == 0.0f && icon->color.b == 0.0f;
  }
  SkinReminderUI& reminder() { return *engine::World::FindObjectOfType<SkinReminderUI>(); }
  bool ScreenOpen() const { return screen->gameObject().activeInHierarchy(); }
  bool Interactable() const { return screen->GetComponent<engine::CanvasGroup>()->interactable; }
  engine::GameObject* Selected() { return engine::EventSystem::current()->currentSelectedGameObject(); }
  std::string Title() { return screen->titleLocalized->CurrentText(); }
  std::string Description() { return screen->descriptionLocalized->CurrentText(); }

  void Click(engine::GameObject& target) { game.ClickAt(testsupport::GameHarness::CentreOf(target)); }

  testsupport::GameHarness game;
  SkinsScreen* screen = nullptr;
};

// Follows two reveals whose starts lie 0.75 s apart. The first card is still black at 0.375 s and
// coloured at 0.575 s; the second is black at 1.175 s, 0.425 s into its own turn, and coloured at
// 1.375 s. The picture thus changes during the turn, not at its start.
TEST_F(SkinsScreenTest, TwoSkinsWaitingStartBlackAndFlipInCardOrderThreeQuartersOfASecondApart) {
  EXPECT_TRUE(DefinedSkins::SkinsToAnimateUnlock.empty()) << "the reveal plays once";
  EXPECT_FALSE(reminder().shown());
  EXPECT_TRUE(Black(ID::BotOfGold));
  EXPECT_TRUE(Black(ID::Pixel));
  EXPECT_TRUE(Black(ID::TarvoVolt));
  EXPECT_FALSE(Black(ID::Normal));
  EXPECT_EQ(Selected(), &card(ID::Normal).gameObject()) << "the hero's own skin is selected";
  EXPECT_TRUE(card(ID::Normal).isOn());
  EXPECT_TRUE(Interactable());

  Seconds(0.375);  // half way through the first card's turn
  EXPECT_LT(card(ID::BotOfGold).transform().localScale().x, 1.0f) << "turning edge-on";
  EXPECT_GT(card(ID::BotOfGold).transform().localScale().y, 1.0f) << "and growing";
  EXPECT_TRUE(Black(ID::BotOfGold));
  Seconds(0.2);  // 0.575 s: turned and unlocked
  EXPECT_FALSE(Black(ID::BotOfGold));
  EXPECT_TRUE(Black(ID::Pixel));
  Seconds(0.6);  // 1.175 s: the second card is turning
  EXPECT_TRUE(Black(ID::Pixel));
  EXPECT_LT(card(ID::Pixel).transform().localScale().x, 1.0f);
  Seconds(0.2);  // 1.375 s
  EXPECT_FALSE(Black(ID::Pixel));
  // Leaves time for the second card to finish as well, so both scales can be checked for their
  // return to 1.
  Seconds(1.0);
  for (ID id : {ID::BotOfGold, ID::Pixel}) {
    EXPECT_NEAR(card(id).transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(card(id).transform().localScale().y, 1.0f, 1e-3f);
  }
  // The scale is 0 although the cards have moved, so the reveal has to run on time that the pause
  // does not stop.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "all of it while the game stays paused";

  // A second visit plays no reveal: both cards are white from the start.
  game.TapPad(GamepadElement::ButtonEast);
  EXPECT_FALSE(ScreenOpen());
  Open();
  EXPECT_FALSE(Black(ID::BotOfGold));
  EXPECT_FALSE(Black(ID::Pixel));
  EXPECT_TRUE(Black(ID::Nos4Bot2));
}

// Moving the selection and choosing are separate: the selection may rest on a locked card and
// change the title and description, but pressing the button there must leave the toggles, the worn
// skin and the open screen as they were.
TEST_F(SkinsScreenTest, ALockedCardCanBeReadButNotChosen) {
  Seconds(2.0);
  EXPECT_EQ(Title(), "Normal");
  // The selection starts on Normal, so the first step reaches Bot of Gold and the second Nos4Bot2.
  game.TapPad(GamepadElement::DPadRight);
  game.TapPad(GamepadElement::DPadRight);
  ASSERT_EQ(Selected(), &card(ID::Nos4Bot2).gameObject());
  Seconds(0.1);
  EXPECT_EQ(Title(), "Locked");
  EXPECT_EQ(Description(), "Complete every level without dying.");

  game.TapPad(GamepadElement::ButtonSouth);
  Seconds(0.5);
  EXPECT_FALSE(card(ID::Nos4Bot2).isOn());
  EXPECT_TRUE(card(ID::Normal).isOn()) << "the worn skin's card stays on";
  EXPECT_EQ(hero().CurrentSkin()->ID, ID::Normal);
  EXPECT_TRUE(ScreenOpen());
  EXPECT_TRUE(Interactable());

  // Its neighbour, unlocked just now, reads as itself.
  game.TapPad(GamepadElement::DPadLeft);
  Seconds(0.1);
  EXPECT_EQ(Title(), "Bot of Gold");
  EXPECT_EQ(Description(), "Shiny from head to hook.");
}

// The choice takes effect at once: the hero, the save data and the toggles have changed straight
// after the tap. Only the closing waits for the celebration, during which the game stays paused
// and the screen takes no input.
TEST_F(SkinsScreenTest, ChoosingASkinDressesTheHeroThenTheHeroCelebratesAndTheGameResumes) {
  Seconds(2.0);
  game.TapPad(GamepadElement::DPadRight);
  ASSERT_EQ(Selected(), &card(ID::BotOfGold).gameObject());
  game.TapPad(GamepadElement::ButtonSouth);
  EXPECT_EQ(hero().CurrentSkin()->ID, ID::BotOfGold);
  EXPECT_EQ(gm().GameData()->HUB_DATA.CURRENT_SKIN, static_cast<int>(ID::BotOfGold));
  EXPECT_TRUE(card(ID::BotOfGold).isOn());
  EXPECT_FALSE(card(ID::Normal).isOn()) << "one card on at a time";
  EXPECT_FALSE(Interactable()) << "nothing more to choose while the hero celebrates";
  EXPECT_TRUE(gm().GameIsPaused);
  // The limit is 600 frames, ten seconds at 60 a second; the wait ends as soon as the pause does.
  ASSERT_TRUE(game.RunUntil([this] { return !gm().GameIsPaused; }, 600)) << "the celebration ends the pause";
  EXPECT_FALSE(ScreenOpen());
  EXPECT_GT(engine::Time::timeScale(), 0.0f);
}

TEST_F(SkinsScreenTest, AClickOnACardWithTheMouseAsAFingerChoosesIt) {
  Seconds(2.0);
  Click(card(ID::Pixel).gameObject());
  EXPECT_EQ(hero().CurrentSkin()->ID, ID::Pixel);
  ASSERT_TRUE(game.RunUntil([this] { return !gm().GameIsPaused; }, 600));
}

TEST_F(SkinsScreenTest, ResumingDuringTheCelebrationLeavesNothingToCloseTheNextVisit) {
  Seconds(2.0);
  game.TapPad(GamepadElement::DPadRight);
  game.TapPad(GamepadElement::ButtonSouth);
  // Unpausing directly closes the screen while the celebration is still pending. Whatever that
  // celebration had scheduled must be dropped here, or it would close the screen and end the pause
  // during the next visit.
  gm().TogglePause(false);  // the pause button, before the celebration ends
  EXPECT_FALSE(ScreenOpen());
  Seconds(0.5);

  Open();
  ASSERT_TRUE(ScreenOpen());
  // A long wait gives a leftover step time to run before the screen, the pause and the input are
  // checked. The skin chosen before the interruption stays on.
  Seconds(4.0);
  EXPECT_TRUE(ScreenOpen()) << "a celebration cut short does not finish at the next visit";
  EXPECT_TRUE(gm().GameIsPaused);
  EXPECT_TRUE(Interactable());
  EXPECT_EQ(hero().CurrentSkin()->ID, ID::BotOfGold);
}

TEST_F(SkinsScreenTest, CancelAndTheBackButtonGoBackToThePauseScreen) {
  game.TapPad(GamepadElement::ButtonEast);
  EXPECT_FALSE(ScreenOpen());
  EXPECT_TRUE(gm().GameIsPaused);
  Open();
  Seconds(2.0);
  Click(screen->backButton->gameObject());
  EXPECT_FALSE(ScreenOpen());
  EXPECT_TRUE(gm().GameIsPaused);
}

// What the canvas draws of the hero preview: its triangles, in screen pixels.
std::vector<engine::RenderVertex> PreviewVertices() {
  // Picks the draw items by the object name "Hero" and joins their vertices into one list, so
  // renaming that object would leave the list empty.
  std::vector<engine::UIDrawItem> items;
  engine::UISystem::Get()->CollectDrawItems(items);
  std::vector<engine::RenderVertex> vertices;
  for (const engine::UIDrawItem& item : items) {
    if (item.objectName == "Hero") vertices.insert(vertices.end(), item.vertices.begin(), item.vertices.end());
  }
  return vertices;
}

TEST_F(SkinsScreenTest, TheHeroIsDrawnInsideItsPanelInColourAndAsASilhouetteWhileLocked) {
  Seconds(2.0);
  const std::vector<engine::RenderVertex> worn = PreviewVertices();
  // A plain rectangle needs two triangles, which is 6 vertices; 30 vertices make ten triangles.
  ASSERT_GE(worn.size(), 30u) << "the hero's shapes, not a rectangle";
  EXPECT_EQ(worn.size() % 3, 0u);
  auto* panel = screen->heroPreview->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
  // Two opposite corners of the panel are converted to screen pixels. The checks take the smaller
  // and larger of each coordinate, so they hold even if the conversion turns an axis round.
  const engine::Vector2 a = engine::UISystem::LocalToScreen(*panel, {panel->rect().x, panel->rect().y});
  const engine::Vector2 b = engine::UISystem::LocalToScreen(*panel, {panel->rect().x + panel->rect().width,
                                                                     panel->rect().y + panel->rect().height});
  for (const engine::RenderVertex& v : worn) {
    EXPECT_GE(v.position.x, std::min(a.x, b.x));
    EXPECT_LE(v.position.x, std::max(a.x, b.x));
    EXPECT_GE(v.position.y, std::min(a.y, b.y));
    EXPECT_LE(v.position.y, std::max(a.y, b.y));
  }
  // One vertex with strong red is enough to tell the coloured hero from the silhouette, whose
  // vertices are all black.
  EXPECT_TRUE(std::any_of(worn.begin(), worn.end(), [](const engine::RenderVertex& v) { return v.color.r > 0.5f; }));

  game.TapPad(GamepadElement::DPadRight);
  game.TapPad(GamepadElement::DPadRight);  // Nos4Bot2, locked
  const std::vector<engine::RenderVertex> locked = PreviewVertices();
  // Must come before the check below, since all_of is true for an empty list and would pass with
  // nothing drawn.
  ASSERT_FALSE(locked.empty());
  EXPECT_TRUE(std::all_of(locked.begin(), locked.end(), [](const engine::RenderVertex& v) {
    return v.color.r == 0.0f && v.color.g == 0.0f && v.color.b == 0.0f;
  }));
}

// The hub's reminder: fades in and pulses on real time, and stops both pulses of a doubled
// toggle at the end of its fade out. Shown again while the skins screen's hiding still fades,
// it stays shown.
TEST_F(SkinsScreenTest, TheReminderPulsesWhileShownAndSettlesWhenHidden) {
  SkinReminderUI& shown = reminder();
  engine::CanvasGroup& group = *shown.newSkinGroup;
  engine::Transform& rect = shown.newSkinRect->transform();
  shown.Toggle(true);
  // The second call starts from a reminder that is already shown. Any pulse it adds must also end
  // when the reminder is hidden once.
  shown.Toggle(true);
  Seconds(0.6);
  EXPECT_NEAR(group.alpha, 1.0f, 1e-3f);
  EXPECT_TRUE(engine::Tweens::IsTweening(rect));
  EXPECT_EQ(shown.skinReminderText->CurrentText().find("{0}"), std::string::npos) << "names the pause button";
  shown.Toggle(false);
  Seconds(0.6);
  EXPECT_NEAR(group.alpha, 0.0f, 1e-3f);
  EXPECT_FALSE(engine::Tweens::IsTweening(rect));
  // Stopping a pulse part way could leave the rectangle slightly enlarged, so the scale has to be
  // back at exactly 1.
  EXPECT_EQ(rect.localScale().x, 1.0f);

  // The hiding is interrupted after 0.2 s. Since a full hiding is over within 0.6 s, as seen
  // above, the last wait runs past the moment when the interrupted one would have ended and
  // stopped the pulse.
  shown.Toggle(true);
  Seconds(0.2);
  shown.Toggle(false);
  Seconds(0.2);
  shown.Toggle(true);
  Seconds(0.6);
  EXPECT_NEAR(group.alpha, 1.0f, 1e-3f);
  EXPECT_TRUE(engine::Tweens::IsTweening(rect)) << "still pulsing";
}

}  // namespace
