// A template instance may add components to the template's root, as it may add children: a
// scene's level controller is an instance of the hazard effects template with the controller
// added beside the effects store.
#include "CoreTestSupport.h"
#include "TestComponents.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"

namespace coretest {
namespace {

using TemplateInstances = EngineTest;

// The id "fx" exists only in this template, so a reference to it from the scene can resolve only
// through the instance's own ids.
constexpr const char* k_Store = R"({"root": {
  "name": "Store",
  "components": [{"type": "Recorder", "label": "store"}],
  "children": [{"name": "Effect", "id": "fx", "components": [{"type": "Recorder", "label": "effect"}]}]
}})";

// The added Probe points at one id from the scene and one from the template, which makes both
// lookups visible in a single component. Component order matters too, as the added ones must
// follow the template's own.
TEST_F(TemplateInstances, AddTheirComponentsAfterTheTemplatesOwnAndResolveTheTemplatesIdsFirst) {
  WriteContent("templates/Store.json", k_Store);
  engine::LogCapture log;
  auto roots = engine::SceneLoader::BuildScene(engine().objects(), nlohmann::json::parse(R"({"objects": [
      {"name": "Outside", "id": "outside"},
      {"template": "templates/Store.json", "name": "Controller",
       "components": [{"type": "Recorder", "label": "added"},
                      {"type": "Probe", "count": 4, "target": "outside", "recorder": "fx"}]}
  ]})"), "inline");
  // Stops here on a wrong count, since the checks below index the roots directly.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);

  engine::GameObject& controller = *roots[1];
  EXPECT_EQ(controller.name, "Controller");
  ASSERT_EQ(controller.components().size(), 3u) << "the template's own and the two added";
  // The cast is unchecked and relies on the order under test: store first, then the added
  // Recorder, then the Probe.
  EXPECT_EQ(static_cast<Recorder*>(controller.components()[0].get())->label, "store");
  EXPECT_EQ(static_cast<Recorder*>(controller.components()[1].get())->label, "added");
  auto* probe = controller.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 4);
  EXPECT_EQ(probe->target.get(), roots[0]) << "the including scene's id";
  ASSERT_EQ(controller.transform().childCount(), 1);
  EXPECT_EQ(probe->recorder.get(), controller.transform().GetChild(0)->gameObject().GetComponent<Recorder>())
      << "the template's id, inside this instance";
  std::vector<std::string> awakened;
  for (const std::string& line : Trace()) {
    // Recorder also traces scene names and other callbacks, so only lines ending in the six
    // characters ":Awake" are kept. The size test comes first because the subtraction would wrap
    // on shorter lines; "store:Awake" has 11 characters and is compared from position 5.
    if (line.size() > 6 && line.compare(line.size() - 6, 6, ":Awake") == 0) awakened.push_back(line);
  }
  EXPECT_EQ(awakened, (std::vector<std::string>{"store:Awake", "added:Awake", "effect:Awake"}))
      << "created in document order: the root's components, then its children";
}

// A components value of the wrong shape costs only the additions: the error names its place in the
// document, and the instance is still built with the template's single component.
TEST_F(TemplateInstances, LogComponentsThatAreNotAList) {
  WriteContent("templates/Store.json", k_Store);
  engine::LogCapture log;
  auto roots = engine::SceneLoader::BuildScene(engine().objects(), nlohmann::json::parse(R"({"objects": [
      {"template": "templates/Store.json", "components": {"type": "Recorder"}}
  ]})"), "inline");
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "inline: /objects/0/components: expected a list"));
  EXPECT_EQ(roots[0]->components().size(), 1u);
}

}  // namespace
}  // namespace coretest
