/*
 * Gives the UI tests an engine with the UI system and a canvas, so a test only adds rects or
 * images and runs frames. The makers just set fields; layout happens in Frame(), so ScreenRect()
 * is read after it. Anchored positions have y up, while ScreenRect() answers in pixels with y
 * down.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/ScopedGlobals.h"

namespace uitest {

// An engine with the UI system and a 1920 x 1080 screen-space canvas.
class UITest : public ::testing::Test {
 protected:
  // The engine comes first, since the UI system is installed into it. A fixture that overrides
  // this must call it before using ui_ or canvas_.
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    ui_ = &engine::UISystem::Install(*engine_);
    canvasObject_ = engine::World::CreateGameObject("Canvas");
    canvasObject_->AddComponent<engine::RectTransform>();
    canvas_ = canvasObject_->AddComponent<engine::Canvas>();
  }
  // Runs before the members are destroyed, so the engine goes while screen_ is still in force. The
  // raw pointers below are not to be used afterwards.
  void TearDown() override { engine_.reset(); }

  void Frame() { engine_->Frame(1.0 / 60.0); }

  // A rect under parent (the canvas when null) with the given anchors, size and position.
  engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent = nullptr,
                                  engine::Vector2 anchorMin = {0.5f, 0.5f}, engine::Vector2 anchorMax = {0.5f, 0.5f},
                                  engine::Vector2 sizeDelta = {100.0f, 100.0f}, engine::Vector2 anchoredPosition = {}) {
    engine::GameObject* g = engine::World::CreateGameObject(name, parent ? parent : canvasObject_);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = anchoredPosition;
    return rt;
  }
  engine::Image* MakeImage(const std::string& name, engine::GameObject* parent = nullptr,
                           engine::Vector2 anchorMin = {0.5f, 0.5f}, engine::Vector2 anchorMax = {0.5f, 0.5f},
                           engine::Vector2 sizeDelta = {100.0f, 100.0f}, engine::Vector2 anchoredPosition = {}) {
    auto* rt = MakeRect(name, parent, anchorMin, anchorMax, sizeDelta, anchoredPosition);
    return rt->gameObject().AddComponent<engine::Image>();
  }

  // The rect's bounds on screen in pixels (x right, y down).
  static engine::Rect ScreenRect(const engine::RectTransform& rt) {
    // Two opposite corners are enough when the rect is turned by multiples of 90 degrees. Since y
    // flips and a turn can swap the corners, min and max sort them again.
    const engine::Rect r = rt.rect();
    const engine::Vector2 a = engine::UISystem::LocalToScreen(rt, {r.x, r.y});
    const engine::Vector2 b = engine::UISystem::LocalToScreen(rt, {r.x + r.width, r.y + r.height});
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
  }

  // A 1920 x 1080 screen for the test, whatever a test changes it to; the old one afterwards.
  testsupport::ScopedScreenSize screen_{1920, 1080};
  std::unique_ptr<engine::Engine> engine_;
  engine::UISystem* ui_ = nullptr;
  engine::GameObject* canvasObject_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

// Uses EXPECT and not ASSERT, so one call reports each value that is off and the test goes on.
inline void ExpectRectNear(const engine::Rect& actual, const engine::Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace uitest
