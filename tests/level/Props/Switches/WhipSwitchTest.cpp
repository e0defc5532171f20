#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "level/Props/Hooks/WhipHookPullHook.h"
#include "level/Props/Switches/WhipSwitch.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

constexpr float k_Dt = 0.02f;

// A lever from its template (2 units of travel to the right, springing back after 0.5 s) and
// what it sends. The hook is stood in for by holding the handle and moving it by hand, as the
// hero's pull would.
struct LeverScene {
  physics_test::PhysicsScene scene;
  WhipSwitch* lever = nullptr;
  engine::GameObject* handle = nullptr;
  std::vector<bool> sent;

  explicit LeverScene(bool permanent = false) {
    nlohmann::json doc = {{"objects", nlohmann::json::array({{
        {"name", "Lever"},
        {"template", "templates/Level/WhipSwitch.json"},
        {"set", nlohmann::json::array({{{"component", "WhipSwitch"}, {"fields", {{"isPermanent", permanent}}}}})},
    }})}};
    auto roots = engine::SceneLoader::BuildScene(scene.engine.objects(), doc, "lever");
    lever = roots.empty() ? nullptr : roots[0]->GetComponent<WhipSwitch>();
    handle = lever ? lever->objectToMove.get() : nullptr;
    if (lever) lever->switchOpen.AddListener([this](bool v) { sent.push_back(v); });
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.engine.Frame(k_Dt);
  }
  WhipHookPullHook* Hook() const { return lever->theWhipHook.get(); }
  void Drag(float x, float y = 0.0f) { handle->transform().SetLocalPosition({x, y, 0.0f}); }
  float X() const { return handle->transform().localPosition().x; }
};

TEST(WhipSwitchTest, DraggedPastItsOpenEndItStopsLetsGoOfTheHookAndSendsTrueOnce) {
  LeverScene s;
  ASSERT_NE(s.lever, nullptr);
  ASSERT_NE(s.Hook(), nullptr);
  s.Hook()->SetWhipAttached(true);
  s.Drag(3.0f, 0.7f);
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.X(), 2.0f);
  EXPECT_FLOAT_EQ(s.handle->transform().localPosition().y, 0.0f) << "the track is level";
  EXPECT_FALSE(s.Hook()->whipAttached());
  s.Frames(3);
  EXPECT_EQ(s.sent, std::vector<bool>{true});
}

TEST(WhipSwitchTest, HeldPartWayItStaysAndOnceReleasedSpringsBackAndSendsFalse) {
  LeverScene s;
  ASSERT_NE(s.lever, nullptr);
  ASSERT_NE(s.Hook(), nullptr);
  s.Hook()->SetWhipAttached(true);
  s.Drag(2.0f);
  s.Frames(2);
  EXPECT_EQ(s.sent, std::vector<bool>{true});
  s.Drag(1.0f);  // pulled back while held: no spring-back while the hook holds it
  s.Frames(50);
  EXPECT_FLOAT_EQ(s.X(), 1.0f);
  EXPECT_FALSE(s.lever->isMoving);

  s.Hook()->SetWhipAttached(false);
  s.Frames(20);  // the close waits 0.5 s
  EXPECT_FLOAT_EQ(s.X(), 1.0f);
  s.Frames(60);
  EXPECT_FLOAT_EQ(s.X(), 0.0f);
  EXPECT_EQ(s.sent, (std::vector<bool>{true, false}));
}

TEST(WhipSwitchTest, APermanentLeverStaysOpenOnceReleased) {
  LeverScene s(true);
  ASSERT_NE(s.lever, nullptr);
  ASSERT_NE(s.Hook(), nullptr);
  s.Hook()->SetWhipAttached(true);
  s.Drag(2.5f);
  s.Frames(100);
  EXPECT_FLOAT_EQ(s.X(), 2.0f);
  EXPECT_EQ(s.sent, std::vector<bool>{true});
  // The scene can still close it: then it reports the close.
  s.lever->ResetSwitch();
  s.Frames(100);
  EXPECT_FLOAT_EQ(s.X(), 0.0f);
  EXPECT_EQ(s.sent, (std::vector<bool>{true, false}));
}

}  // namespace
