/*
 * Builds objects from JSON templates, from scenes that include templates, and from live objects,
 * then checks where the references inside each copy lead. The rule throughout is that a reference
 * to something within the copied tree moves to the copy, while one pointing outside keeps its
 * target. Probe supplies the references and Recorder the trace of callbacks. Template files are
 * written to the content folder before they are loaded.
 */
#include "CoreTestSupport.h"
#include "TestComponents.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace coretest {
namespace {

using Templates = EngineTest;

// A template whose root points at its own child and at a component on it.
constexpr const char* k_Turret = R"({"root": {
  "name": "Turret", "id": "root",
  "components": [{"type": "Probe", "count": 3, "target": "barrel", "recorder": "barrel"}],
  "children": [{"name": "Barrel", "id": "barrel", "position": [1, 0],
                "components": [{"type": "Recorder", "label": "barrel"}]}]
}})";

// Two instances of one template are compared because a single one could not show whether
// references leak between copies. Each Probe must find the barrel below its own root.
TEST_F(Templates, EachInstanceIsCreatedAtOnceWithReferencesIntoItsOwnCopy) {
  WriteContent("templates/Turret.json", k_Turret);
  engine::Template turret = engine::Template::Load("templates/Turret.json");
  ASSERT_TRUE(turret.valid());

  engine::GameObject* a = engine::World::Instantiate(turret, engine::Vector3{10, 0, 0}, 0.0f);
  // Read before the second instance exists, so the first trace entry can come only from this one.
  EXPECT_EQ(Trace().front(), "barrel:Awake") << "creation ran before Instantiate returned";
  engine::GameObject* b = engine::World::Instantiate(turret, engine::Vector3{-10, 0, 0}, 0.0f);

  auto* pa = a->GetComponent<Probe>();
  auto* pb = b->GetComponent<Probe>();
  EXPECT_EQ(pa->count, 3);
  EXPECT_EQ(pa->target.get(), &a->transform().GetChild(0)->gameObject());
  EXPECT_EQ(pb->target.get(), &b->transform().GetChild(0)->gameObject());
  EXPECT_EQ(pa->recorder.get(), a->transform().GetChild(0)->gameObject().GetComponent<Recorder>());
  // The barrel sits at local x 1 below a root at -10 with no rotation, giving -9 in world space.
  EXPECT_FLOAT_EQ(b->transform().GetChild(0)->position().x, -9.0f);
}

// The scene gives one of its own objects the id "barrel", the same as the template's child. The
// instance must still point at its own barrel, and the scene must reach the instance by the id
// "t1".
TEST_F(Templates, SceneInstancesTakeOverridesAndKeepTemplateIdsApart) {
  WriteContent("templates/Turret.json", k_Turret);
  // In "set", an empty path addresses the instance's root and "Barrel" addresses the child by
  // object name, not by its id "barrel". Only the listed fields change, so the Probe keeps its
  // target.
  auto roots = engine::SceneLoader::BuildScene(engine().objects(), nlohmann::json::parse(R"({"objects": [
      {"name": "barrel", "id": "barrel"},
      {"template": "templates/Turret.json", "id": "t1", "name": "Left", "position": [5, 5],
       "set": [{"path": "", "component": "Probe", "fields": {"count": 9}},
               {"path": "Barrel", "component": "Recorder", "fields": {"label": "left-barrel"}}]},
      {"name": "Watcher", "components": [{"type": "Probe", "target": "t1"}]}
  ]})"), "inline");
  ASSERT_EQ(roots.size(), 3u);
  engine::GameObject* left = roots[1];
  auto* probe = left->GetComponent<Probe>();
  EXPECT_EQ(left->name, "Left");
  EXPECT_EQ(probe->count, 9);
  EXPECT_EQ(probe->target.get(), &left->transform().GetChild(0)->gameObject()) << "the template's own id wins inside it";
  EXPECT_EQ(left->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->label, "left-barrel");
  EXPECT_EQ(roots[2]->GetComponent<Probe>()->target.get(), left) << "the scene names the instance by its id";
}

// The original is changed after creation so that the copy can match only by reading live values.
// One reference points at a child inside the copied tree and the other at an object beyond it.
TEST_F(Templates, ACopyOfALiveObjectTakesCurrentValuesAndKeepsOutsideReferences) {
  engine::GameObject* outside = engine::World::CreateGameObject("Outside");
  engine::GameObject* original = engine::World::CreateGameObject("Original");
  original->transform().SetPosition({3, 4, 0});
  engine::GameObject* inner = engine::World::CreateGameObject("Inner", original);
  auto* probe = original->AddComponent<Probe>();
  probe->count = 42;
  probe->numbers = {1, 2, 3};
  probe->target = inner;
  auto* watcher = inner->AddComponent<Probe>();
  watcher->target = outside;

  engine::GameObject* copy = engine::World::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Probe>();
  EXPECT_EQ(copied->count, 42);
  EXPECT_EQ(copied->numbers, (std::vector<int>{1, 2, 3}));
  // The original's target was its own child, so the copy must point at the copied child and not at
  // the original one.
  EXPECT_EQ(copied->target.get(), &copy->transform().GetChild(0)->gameObject());
  // The outside object is not part of the copied tree, so there is no counterpart to move this
  // reference to.
  EXPECT_EQ(copy->transform().GetChild(0)->gameObject().GetComponent<Probe>()->target.get(), outside);
  EXPECT_FLOAT_EQ(copy->transform().position().y, 4.0f);
}

// Loading a missing file yields an invalid template, and instantiating that yields null, so
// callers can detect the failure at either step.
TEST_F(Templates, AMissingOrSelfContainingTemplateIsLoggedNotFollowed) {
  // The template names itself as its child, so following it without a depth limit would never end.
  WriteContent("templates/Loop.json", R"({"root": {"name": "Loop", "children": [{"template": "templates/Loop.json"}]}})");
  engine::LogCapture log;
  EXPECT_FALSE(engine::Template::Load("templates/Nothing.json").valid());
  EXPECT_EQ(engine::World::Instantiate(engine::Template::Load("templates/Nothing.json")), nullptr);
  engine::GameObject* loop = engine::World::Instantiate(engine::Template::Load("templates/Loop.json"));
  // Hitting the depth limit does not discard the whole tree: the outer object is still returned
  // and the error is only logged.
  EXPECT_NE(loop, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Template not found: templates/Nothing.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "templates nest too deep"));
}

}  // namespace
}  // namespace coretest
