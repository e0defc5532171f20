/*
 * Checks a component that makes a marker from a template on the UI manager's dynamic canvas and
 * keeps it over a world object. The fixture writes its own small templates into a temporary
 * content directory, then builds the camera, the manager and the canvas. That order matters: the
 * marker is expected as soon as the follower exists, so the content and the canvas must be ready
 * before it. World positions are compared with canvas positions through the camera's fixed size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/LogCapture.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/render/Camera.h"
#include "tests/support/TestDirectory.h"
#include "tests/ui/Widgets/WidgetTestSupport.h"
#include "ui/UIManager.h"
#include "ui/Widgets/UIFollowTransform.h"
#include "tests/support/ScopedGlobals.h"

namespace {

class UIFollowTransformTest : public widgettest::WidgetTest {
 protected:
  // A failed ASSERT here ends the setup and GoogleTest skips the test body, but TearDown still
  // runs.
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    dir_ = testsupport::MakeTestDirectory("velmora-follow");
    // From here on content paths such as "templates/Lever.json" are looked up under the temporary
    // directory.
    content_.emplace(dir_.string());
    ASSERT_TRUE(engine::Files::CreateDirectories((dir_ / "templates/UI").string()));
    ASSERT_TRUE(engine::Files::WriteAtomic((dir_ / "templates/UI/Marker.json").string(),
                                           R"({"root": {"name": "Marker", "components": [{"type": "RectTransform"}]}})"));
    ASSERT_TRUE(engine::Files::WriteAtomic(
        (dir_ / "templates/Lever.json").string(),
        R"({"root": {"name": "Lever", "components": [{"type": "UIFollowTransform", "UIComponent": "templates/UI/Marker.json"}]}})"));

    auto* cameraObject = engine::World::CreateGameObject("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = 9.0f;  // 32 x 18 world units on 16:9

    auto* managerObject = engine::World::CreateGameObject("UIManager");
    manager = managerObject->AddComponent<UIManager>();
    // Anchors from corner to corner with no extra size make this canvas cover its whole parent, so
    // its centre is the screen's centre.
    dynamicCanvas = MakeRect("DynamicCanvas", nullptr, {0, 0}, {1, 1}, {0, 0});
    manager->DynamicCanvas = dynamicCanvas->gameObject().AddComponent<engine::Canvas>();
    Frame();
  }
  void TearDown() override {
    // The content override goes before the directory it points to, and the base teardown comes
    // last, mirroring SetUp.
    content_.reset();
    std::filesystem::remove_all(dir_);
    widgettest::WidgetTest::TearDown();
  }
  // Builds the object in code, without the Lever template, so its UIComponent is not set. The
  // position is in place before the component is added.
  UIFollowTransform* MakeFollower(engine::Vector3 position) {
    auto* lever = engine::World::CreateGameObject("Lever");
    lever->transform().SetPosition(position);
    return lever->AddComponent<UIFollowTransform>();
  }

  UIManager* manager = nullptr;
  engine::RectTransform* dynamicCanvas = nullptr;
  // Optional so that the override can start after the directory is made and end before it is
  // removed.
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::filesystem::path dir_;
};

TEST_F(UIFollowTransformTest, MarkerStartsHiddenOnTheDynamicCanvasAndTracksTheObjectUnclamped) {
  engine::GameObject* lever = engine::World::Instantiate(engine::Template::Load("templates/Lever.json"));
  ASSERT_NE(lever, nullptr);
  auto* follow = lever->GetComponent<UIFollowTransform>();
  engine::GameObject* marker = follow->UIComponentInstance.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(marker->transform().parent(), &dynamicCanvas->gameObject().transform());

  struct Case {
    engine::Vector3 position;
    engine::Vector2 expected;  // canvas units from the canvas centre
  };
  // The marker sits offset (0, 5) above the object; the canvas is 1920 x 1080.
  const Case cases[] = {
      {{0, -5, 0}, {0, 0}},
      {{8, -0.5f, 0}, {480, 270}},
      {{32, -5, 0}, {1920, 0}},  // a screen width off to the right: outside the canvas
  };
  // A hidden marker is not moved, so it has to be shown before tracking can be checked.
  marker->SetActive(true);
  // 18 world units fill 1080 canvas units, or 60 for each. At (8, -0.5) the marker's point is (8,
  // 4.5), which gives (480, 270); at x = 32 it is 32 x 60 = 1920, well past the edge at 960.
  for (const Case& c : cases) {
    lever->transform().SetPosition(c.position);
    Frame();
    EXPECT_NEAR(marker->transform().localPosition().x, c.expected.x, 0.5f);
    EXPECT_NEAR(marker->transform().localPosition().y, c.expected.y, 0.5f);
  }
  // Hidden, it is left where it was.
  marker->SetActive(false);
  lever->transform().SetPosition({0, -5, 0});
  Frame();
  EXPECT_NEAR(marker->transform().localPosition().x, 1920.0f, 0.5f);

  // The marker goes with its object.
  engine::Ref<engine::GameObject> markerHandle(marker);
  engine::World::Destroy(lever);
  // Lets the queued destruction take effect before the checks.
  Frame();
  EXPECT_FALSE(markerHandle);
  EXPECT_EQ(dynamicCanvas->gameObject().transform().childCount(), 0);
}

TEST_F(UIFollowTransformTest, WithoutADynamicCanvasItLogsAndMakesNoMarker) {
  // The canvas is taken away and the log capture started before the follower is added, because the
  // error is logged while it is being added.
  manager->DynamicCanvas = nullptr;
  engine::LogCapture log;
  UIFollowTransform* follow = MakeFollower({0, 0, 0});
  EXPECT_FALSE(follow->UIComponentInstance);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no dynamic canvas"));
  // Runs the follower once without a marker; getting through the frame is the check.
  Frame();
}

}  // namespace
