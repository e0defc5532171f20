/*
 * Checks that searches by component type, and the choice of the main camera, stay right while the
 * world changes between calls. Each test builds objects, searches once so that a kept list could
 * exist, then alters one thing and searches again. Results are compared as lists of object names,
 * so a wrong order fails as well as a missing or extra entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {

class Marker : public engine::Component {};
class SpecialMarker final : public Marker {};

// Keeps the order of the search, and an object with two markers would appear twice.
std::vector<std::string> NamesOf(const std::vector<Marker*>& found) {
  std::vector<std::string> names;
  for (const Marker* m : found) names.push_back(m->gameObject().name);
  return names;
}

// The searches by type keep their lists between frames; every change to what they would find
// must show in the next search.
class ComponentsOfTypeTest : public ::testing::Test {
 protected:
  std::vector<std::string> Found() {
    std::vector<Marker*> found;
    engine::World::FindObjectsOfType<Marker>(found);
    return NamesOf(found);
  }
  // GoogleTest builds a new fixture for each test, so every test has an Engine of its own.
  engine::Engine engine;
};

TEST_F(ComponentsOfTypeTest, ASearchFollowsObjectsAndComponentsAsTheyComeAndGo) {
  engine::GameObject* a = engine::World::CreateGameObject("A");
  a->AddComponent<Marker>();
  EXPECT_EQ(Found(), (std::vector<std::string>{"A"}));

  engine::GameObject* b = engine::World::CreateGameObject("B");
  b->AddComponent<SpecialMarker>();
  EXPECT_EQ(Found(), (std::vector<std::string>{"A", "B"})) << "a derived type is found as its base";

  // Deactivating the object must hide its marker at once, without a frame in between, and
  // reactivating it must bring the marker back.
  b->SetActive(false);
  EXPECT_EQ(Found(), (std::vector<std::string>{"A"}));
  b->SetActive(true);

  // The marker must vanish from the search as soon as Destroy is called, and the frame that
  // follows must not change the answer. Object A itself stays, so it can take a new marker below.
  engine::World::Destroy(a->GetComponent<Marker>());
  EXPECT_EQ(Found(), (std::vector<std::string>{"B"})) << "a component being destroyed is not found";
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(Found(), (std::vector<std::string>{"B"}));
  // This marker is newer than B's, yet A is expected first: the order follows the objects, not the
  // age of their components.
  a->AddComponent<Marker>();
  EXPECT_EQ(Found(), (std::vector<std::string>{"A", "B"}));

  // Destroying the whole object takes its SpecialMarker along, so the search for that type, which
  // has no other instance, must give null.
  engine::World::Destroy(b);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(Found(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(engine::World::FindObjectOfType<SpecialMarker>(), nullptr);
}

// Here the set of markers stays the same and only their order changes, so a list renewed only when
// components come or go would fail.
TEST_F(ComponentsOfTypeTest, ASearchFollowsTheHierarchysOrderAsItChanges) {
  engine::GameObject* parent = engine::World::CreateGameObject("Parent");
  for (const char* name : {"First", "Second", "Third"}) {
    engine::World::CreateGameObject(name, parent)->AddComponent<Marker>();
  }
  engine::GameObject* loose = engine::World::CreateGameObject("Loose");
  loose->AddComponent<Marker>();
  EXPECT_EQ(Found(), (std::vector<std::string>{"First", "Second", "Third", "Loose"}));

  // Moving the child at index 2 to index 0 turns First, Second, Third into Third, First, Second.
  // Parent has no marker and so does not appear.
  parent->transform().GetChild(2)->SetSiblingIndex(0);
  EXPECT_EQ(Found(), (std::vector<std::string>{"Third", "First", "Second", "Loose"}));

  // Loose changes from a root object to a child, and index 1 then puts it right behind Third.
  loose->transform().SetParent(&parent->transform(), false);
  loose->transform().SetSiblingIndex(1);
  EXPECT_EQ(Found(), (std::vector<std::string>{"Third", "Loose", "First", "Second"}));
  // The search for a single object must agree with the head of the full list.
  EXPECT_EQ(engine::World::FindObjectOfType<Marker>()->gameObject().name, "Third");
}

TEST_F(ComponentsOfTypeTest, TheMainCameraIsTheFirstActiveObjectsFirstCameraWhenEnabled) {
  engine::GameObject* back = engine::World::CreateGameObject("Back");
  auto* backCamera = back->AddComponent<engine::Camera>();
  engine::GameObject* front = engine::World::CreateGameObject("Front");
  auto* frontCamera = front->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), backCamera);

  // Only the component is disabled here and its object stays active, so the choice has to pass on
  // to the next object.
  backCamera->SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), frontCamera);
  // A second, enabled camera on the same object does not stand in for its disabled first one.
  back->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), frontCamera);

  backCamera->SetEnabled(true);
  // The reverse case: the camera is enabled but its object is inactive, so Front is chosen until
  // Back is active again.
  back->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), frontCamera);
  back->SetActive(true);
  EXPECT_EQ(engine::Camera::main(), backCamera);
}

}  // namespace
