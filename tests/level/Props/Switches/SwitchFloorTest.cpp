/*
 * Checks a floor plate that goes down under characters and reports it with true and false.
 * PlateScene places the plate, records its signals and adds a second character, so that one can
 * leave while the other stays. Tests teleport the characters, run frames and compare the recorded
 * signals with the plate's state and height. Pressing shows at once but sends true only after a
 * debounce, while release sends false without that wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "level/Props/Switches/SwitchFloor.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;

namespace {

constexpr Vector2 k_PlateAt{10.0f, 0.0f};
constexpr Vector2 k_OnPlate{10.0f, 0.5f};
constexpr Vector2 k_Away{0.0f, 0.0f};

// A plate from its template, what it sends, and a second Player-tagged character that can
// stand on it beside the hero.
struct PlateScene {
  level_test::LevelScene s;
  SwitchFloor* plate = nullptr;
  engine::CharacterActor* second = nullptr;
  std::vector<bool> sent;

  explicit PlateScene(bool permanent = false) {
    engine::GameObject* object = s.Place("templates/Level/SwitchFloor.json", k_PlateAt);
    plate = object ? object->GetComponent<SwitchFloor>() : nullptr;
    if (!plate) return;
    plate->isPermanent = permanent;
    // Added before the first frame, so nothing sent from the start on is missed.
    plate->switchTriggered.AddListener([this](bool v) { sent.push_back(v); });
    engine::GameObject* other = s.scene.Object("Second", {-10.0f, 0.0f});
    // The tag and layer make this object count as a character for the plate, as the hero does.
    other->tag = std::string(Constants::PLAYER_TAG);
    other->SetLayer(Constants::CHARACTER_LAYER);
    auto* capsule = other->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    // Applies the new size to the collider before the actor is added.
    capsule->Refresh();
    second = other->AddComponent<engine::CharacterActor>();
    s.Frames(1);
  }
  void MoveSecond(Vector2 to) { second->Teleport(to); }
  // Local height of the moving part: 0 when up and -0.4 when pressed.
  float PlateY() const { return plate->switchAsset->transform().localPosition().y; }
};

TEST(SwitchFloorTest, StandingOnItPressesThePlateAndSendsTrueAfterTheDebounce) {
  PlateScene p;
  ASSERT_NE(p.plate, nullptr);
  p.s.MoveHero(k_OnPlate);
  p.s.Frames(2);
  EXPECT_TRUE(p.plate->isPressed);
  EXPECT_FLOAT_EQ(p.PlateY(), -0.4f);
  EXPECT_TRUE(p.sent.empty()) << "not before 0.1 s";
  // Eight frames in all take the plate past the debounce that two frames had not reached.
  p.s.Frames(6);
  EXPECT_EQ(p.sent, std::vector<bool>{true});
  p.s.MoveHero(k_Away);
  p.s.Frames(2);
  EXPECT_EQ(p.sent, (std::vector<bool>{true, false}));
  EXPECT_FALSE(p.plate->isPressed);
  EXPECT_FLOAT_EQ(p.PlateY(), 0.0f);
}

TEST(SwitchFloorTest, WithTwoOnItOneLeavingKeepsItPressedAndBothLeavingSendsFalse) {
  PlateScene p;
  ASSERT_NE(p.plate, nullptr);
  p.s.MoveHero(k_OnPlate);
  // Set 0.6 to the side of the hero, so that both stand on the plate next to each other.
  p.MoveSecond({10.6f, 0.5f});
  p.s.Frames(10);
  EXPECT_EQ(p.plate->objectCache.size(), 2u);
  EXPECT_EQ(p.sent, std::vector<bool>{true});
  p.s.MoveHero(k_Away);
  p.s.Frames(3);
  // The plate is released when its last occupant leaves. One leaving sends nothing, neither false
  // nor a second true.
  EXPECT_TRUE(p.plate->isPressed);
  EXPECT_EQ(p.sent, std::vector<bool>{true});
  p.MoveSecond({-10.0f, 0.0f});
  p.s.Frames(3);
  EXPECT_FALSE(p.plate->isPressed);
  EXPECT_EQ(p.sent, (std::vector<bool>{true, false}));
}

TEST(SwitchFloorTest, PressedAndLeftWithinTheDebounceSendsOnlyFalse) {
  PlateScene p;
  ASSERT_NE(p.plate, nullptr);
  p.s.MoveHero(k_OnPlate);
  p.s.Frames(2);
  ASSERT_TRUE(p.plate->isPressed);
  p.s.MoveHero(k_Away);
  // Long enough for the debounce to have run out, so a true that was still pending would show up
  // here. Leaving cancels it, yet false is still sent.
  p.s.Frames(10);
  EXPECT_EQ(p.sent, std::vector<bool>{false});
}

TEST(SwitchFloorTest, APermanentPlateSendsTrueOnceAndStaysDown) {
  PlateScene p(true);
  ASSERT_NE(p.plate, nullptr);
  p.s.MoveHero(k_OnPlate);
  p.s.Frames(10);
  EXPECT_EQ(p.sent, std::vector<bool>{true});
  // The plate disables itself after sending, which is why the hero's leaving below neither raises
  // it nor sends false.
  EXPECT_FALSE(p.plate->enabled());
  p.s.MoveHero(k_Away);
  p.s.Frames(10);
  EXPECT_EQ(p.sent, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(p.PlateY(), -0.4f);
}

TEST(SwitchFloorTest, APlateWiredToNothingWarnsWhenTheSceneStarts) {
  engine::LogCapture log;
  PlateScene p;
  ASSERT_NE(p.plate, nullptr);
  // PlateScene has already added a code listener, yet the warning still comes: it concerns
  // receivers wired in the scene. It must appear exactly once.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "Switch has no event listeners. Nothing will happen when this switch is triggered!"),
            1);
}

}  // namespace
