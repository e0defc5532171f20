/*
 * Takes scenes from JSON to running objects and checks the order of callbacks, what survives a
 * change of scene and how bad data is reported. WriteScenes fills the build list with files named
 * a, b and so on; LoadScene only places a request, which is carried out at the end of the frame,
 * while LoadNow carries it out straight away. Other tests call SceneLoader directly, without the
 * scene manager. Errors are read from a LogCapture created before the load it watches.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "TestComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/CaseNames.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace coretest {
namespace {

// The label goes into the JSON unescaped, so it must hold no quotes or backslashes. It is used as
// object name and as Recorder label: "old" gives trace entries that start with "old:".
std::string recorderScene(const std::string& label) {
  return R"({"objects": [{"name": ")" + label + R"(", "components": [{"type": "Recorder", "label": ")" + label + R"("}]}]})";
}

// Second copies destroy their own object, the way the game's managers do.
class Singleton : public engine::Component {
 public:
  // Shared by all scenes and tests in the process, so its holder has to clear it on the way out; a
  // stale pointer would make the next Singleton destroy itself.
  static inline Singleton* instance = nullptr;
  void Awake() override {
    if (instance && instance != this) {
      engine::World::Destroy(&gameObject());
      // Returning here keeps the copy from taking over instance or marking itself as persistent.
      return;
    }
    instance = this;
    engine::World::DontDestroyOnLoad(&gameObject());
  }
  void OnDestroy() override {
    // A copy is destroyed while the first lives on, and its OnDestroy must not clear the first
    // one's pointer.
    if (instance == this) instance = nullptr;
  }
};

}  // namespace
}  // namespace coretest

using coretest::Singleton;
// Registered at global scope under the bare name that the using declaration makes visible, which
// is the type name the scenes below ask for.
ENGINE_REGISTER_COMPONENT(Singleton);

namespace coretest {
namespace {

using SceneLoading = EngineTest;

TEST_F(SceneLoading, OldSceneGoesThenCreationEnableNotificationStartAndUpdate) {
  WriteScenes({recorderScene("old"), recorderScene("new")});
  LoadNow(0);
  Frames(1);
  Trace().clear();
  // Subscribed after the first load, so the one notification to expect is for the second file,
  // whose scene is named b although its recorder is labelled new.
  engine().scenes().sceneLoaded.Subscribe([](const engine::Scene& s) { Trace().push_back("loaded:" + s.name); });

  ASSERT_TRUE(engine().scenes().LoadScene(1));
  EXPECT_TRUE(Trace().empty()) << "a load waits for the end of the frame";
  // The switch comes at the end of the first frame; the new scene's Start and Update belong to the
  // second.
  Frames(2);

  EXPECT_THAT(Trace(), ElementsAre("old:OnDisable", "old:OnDestroy", "new:Awake", "new:scene=b", "new:OnEnable",
                                   "loaded:b", "new:Start", "new:Update"));
}

TEST_F(SceneLoading, LastRequestInAFrameWins) {
  WriteScenes({recorderScene("a"), recorderScene("b"), recorderScene("c")});
  LoadNow(0);
  engine().scenes().LoadScene(1);
  // Replaces the pending request for b, which is therefore never built.
  engine().scenes().LoadScene(2);
  Frames(1);
  EXPECT_EQ(engine().scenes().GetActiveScene().buildIndex, 2);
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "b:Awake"), 0);
}

TEST_F(SceneLoading, UnknownIndexOrPathIsLoggedByNameAndChangesNothing) {
  WriteScenes({recorderScene("a")});
  LoadNow(0);
  engine::LogCapture log;
  EXPECT_FALSE(engine().scenes().LoadScene(7));
  EXPECT_FALSE(engine().scenes().LoadScene("scenes/missing.json"));
  // A frame passes so that a request wrongly left pending would take effect and show.
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "build index 7"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scenes/missing.json"));
  EXPECT_EQ(engine().scenes().GetActiveScene().buildIndex, 0);
}

TEST_F(SceneLoading, PersistentSingletonSurvivesLoadsAndItsCopyDestroysItself) {
  const std::string withManager =
      R"({"objects": [{"name": "Manager", "components": [{"type": "Singleton"}]}, {"name": "Local"}]})";
  WriteScenes({withManager, withManager});
  LoadNow(0);
  Singleton* first = Singleton::instance;
  ASSERT_NE(first, nullptr);
  engine::Ref<engine::GameObject> manager(&first->gameObject());

  // Both files hold a Manager and a Local. The first manager crosses over, its copy finds instance
  // taken and goes, and the old Local makes way for the new one.
  engine().scenes().LoadScene(1);
  Frames(2);

  EXPECT_EQ(Singleton::instance, first);
  EXPECT_TRUE(manager);
  EXPECT_EQ(engine::World::FindObjectsOfType<Singleton>().size(), 1u);
  EXPECT_NE(engine::GameObject::Find("Local"), nullptr) << "the new scene's own objects are there";
}

// Bad scene data is logged with the file and the place, and the rest of the scene still builds.
struct BadInput {
  const char* name;
  const char* document;
  const char* expected;
  bool survivorBuilt;  // whether the well-formed object still stands
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class SceneLoaderErrors : public EngineTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SceneLoaderErrors, LogsFileAndPlaceAndKeepsGoing) {
  WriteContent("scenes/bad.json", GetParam().document);
  engine::LogCapture log;
  auto roots = engine::SceneLoader::LoadSceneFile(engine().objects(), "scenes/bad.json");
  Frames(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, GetParam().expected), 1) << GetParam().name;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scenes/bad.json"));
  // Whatever was sound still stands.
  EXPECT_EQ(engine::GameObject::Find("Survivor") != nullptr, GetParam().survivorBuilt);
}

// Places are given as paths into the document: /objects/0/components/0/count is the count field of
// the first object's first component. The first case breaks the whole document; the others lose
// only the faulty part, so after the 42 at index 0 Survivor is still built from index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrors,
    ::testing::Values(
        BadInput{"malformed JSON builds nothing", R"({"objects": [{"name": "Survivor",)", "not valid JSON", false},
        BadInput{"an unknown component type",
                 R"({"objects": [{"name": "Survivor", "components": [{"type": "NoSuchThing"}]}]})",
                 "/objects/0/components/0: unknown component type 'NoSuchThing'", true},
        BadInput{"a field of the wrong type",
                 R"({"objects": [{"name": "Survivor", "components": [{"type": "Probe", "count": "three"}]}]})",
                 "/objects/0/components/0/count: expected an integer, found string", true},
        BadInput{"a vector with a string in it",
                 R"({"objects": [{"name": "Survivor", "position": [1, "x"]}]})",
                 "/objects/0/position: expected a vector of numbers", true},
        BadInput{"a reference to no object",
                 R"({"objects": [{"name": "Survivor", "components": [{"type": "Probe", "target": "nobody"}]}]})",
                 "no object with id 'nobody'", true},
        BadInput{"an object that is a number", R"({"objects": [42, {"name": "Survivor"}]})", "/objects/0: an object must be a JSON object", true},
        BadInput{"a layer out of range", R"({"objects": [{"name": "Survivor", "layer": 40}]})", "layer 40 is outside 0..31", true}),
    testsupport::NameOfCase{});

TEST_F(SceneLoading, WrongFieldKeepsItsDefault) {
  engine::LogCapture log;
  auto roots = engine::SceneLoader::BuildScene(
      engine().objects(), nlohmann::json::parse(R"({"objects": [{"components": [{"type": "Probe", "speed": true, "count": 4}]}]})"),
      "inline");
  ASSERT_EQ(roots.size(), 1u);
  auto* probe = roots[0]->GetComponent<Probe>();
  // true is not a number, so speed stays at 1.5, and the count written after it is still read.
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_EQ(probe->count, 4);
}

// A file that builds nothing must not replace the scene in play with an empty one.
TEST_F(SceneLoading, AFileThatHoldsNoSceneIsNotEntered) {
  struct Case {
    const char* label;
    std::optional<std::string> document;  // none: no file at all
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"truncated", std::string(R"({"objects": [{"name": "Level", "compo)"), "is not valid JSON"},
      {"not a scene", std::string(R"({"things": []})"), "a scene must be"},
      {"missing", std::nullopt, "Scene file not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteScenes({recorderScene("here"), "{}"});
    // The "{}" above only gets b into the build list; its file is then removed and, except in the
    // missing case, written anew.
    std::filesystem::remove(engine::Paths::ContentFile("scenes/b.json"));
    if (c.document) WriteContent("scenes/b.json", *c.document);
    LoadNow(0);
    Frames(1);
    int loadedEvents = 0;
    const auto subscription = engine().scenes().sceneLoaded.Subscribe([&](const engine::Scene&) { ++loadedEvents; });

    engine::LogCapture log;
    // The request is accepted because index 1 is in the build list; trouble with the file does not
    // show until the switch is tried.
    ASSERT_TRUE(engine().scenes().LoadScene(1));
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.expected), 1);
    // One failure gives two errors: the first names the cause, this one says which scene stays.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot load scene 'b': its file scenes/b.json holds no scene; staying in 'a'"), 1);
    EXPECT_EQ(engine().scenes().GetActiveScene().buildIndex, 0);
    EXPECT_NE(engine::GameObject::Find("here"), nullptr) << "the scene in play is still there";
    EXPECT_EQ(loadedEvents, 0);
    // The callback refers to loadedEvents, which ends with this pass of the loop; left subscribed,
    // it would write to a dead variable when the next pass loads scene a.
    engine().scenes().sceneLoaded.Unsubscribe(subscription);
  }
}

TEST_F(SceneLoading, AVectorWrittenWithUnknownKeysIsReportedWithTheFileAndThePlace) {
  WriteContent("scenes/box.json",
               R"({"objects": [{"name": "Box", "components": [{"type": "BoxCollider2D", "size": {"q": 1, "y": 2}}]}]})");
  engine::LogCapture log;
  engine::SceneLoader::LoadSceneFile(engine().objects(), "scenes/box.json");
  // The place leads through the component down to its field, and the count of 1 means the key is
  // reported just once.
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      "scenes/box.json: /objects/0/components/0/size: expected a 2D vector: unknown key 'q' ignored"),
            1);
}

}  // namespace
}  // namespace coretest
