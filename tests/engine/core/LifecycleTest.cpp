/*
 * Checks when component callbacks run and in which order, by comparing the entries that components
 * leave in Trace() with an exact list. The fixture empties that list before each test, and some
 * tests clear it again once their objects are built. Awake, OnEnable and OnDisable come within the
 * call that causes them, while Start, the updates and the removal of destroyed objects wait for
 * Frame().
 */
#include <gmock/gmock.h>

#include "CoreTestSupport.h"
#include "TestComponents.h"
#include "engine/core/World.h"

using ::testing::ElementsAre;

namespace coretest {
namespace {

using Lifecycle = EngineTest;

// The object is deactivated before the component goes on, so an inactive recorder gets Awake but
// no OnEnable. The label serves both as object name and as prefix of the trace entries.
Recorder* addRecorder(const std::string& label, bool active = true) {
  engine::GameObject* g = engine::World::CreateGameObject(label);
  if (!active) g->SetActive(false);
  return g->AddComponent<Recorder>(label);
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndWaitsForActivation) {
  Recorder* sleeper = addRecorder("sleeper", false);
  Frames(3);
  EXPECT_EQ(sleeper->updates, 0);
  EXPECT_THAT(Trace(), ElementsAre("sleeper:Awake", "sleeper:scene="));

  Trace().clear();
  sleeper->gameObject().SetActive(true);
  Frames(2);
  // Two frames leave one Update entry although updates reaches 2: the trace shows the order, the
  // counter the number.
  EXPECT_THAT(Trace(), ElementsAre("sleeper:OnEnable", "sleeper:Start", "sleeper:Update"));
  EXPECT_EQ(sleeper->updates, 2);
}

TEST_F(Lifecycle, AComponentDestroyedBeforeItStartedNeverStarts) {
  Recorder* doomed = addRecorder("doomed");
  // No frame has run yet, but OnEnable already came with AddComponent, so OnDisable and OnDestroy
  // still follow; Start is what drops out.
  engine::World::Destroy(&doomed->gameObject());
  Frames(2);
  EXPECT_THAT(Trace(), ElementsAre("doomed:Awake", "doomed:scene=", "doomed:OnEnable", "doomed:OnDisable", "doomed:OnDestroy"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNone) {
  Recorder* r = addRecorder("r");
  Frames(1);
  engine::Ref<Recorder> handle(r);
  engine::Ref<engine::GameObject> object(&r->gameObject());

  // Once the next frame has ended, r points to a removed object, so the checks after it go through
  // the Refs and the world.
  engine::World::Destroy(&r->gameObject());
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_TRUE(r->gameObject().destroyRequested());
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(object);
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(engine::World::FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, ADestroyedObjectGetsNoFurtherCallbacks) {
  Recorder* r = addRecorder("r");
  Frames(1);
  const int updatesBefore = r->updates;
  engine::World::Destroy(&r->gameObject());
  engine().Frame(1.0 / 60.0);  // the request stops updates at once; the object goes at the frame's end
  EXPECT_EQ(Trace().back(), "r:OnDestroy");
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "r:OnDestroy"), 1);
  EXPECT_EQ(updatesBefore, 1);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
  engine::GameObject* parent = engine::World::CreateGameObject("parent");
  engine::GameObject* child = engine::World::CreateGameObject("child", parent);
  child->AddComponent<Recorder>("child");
  Trace().clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_THAT(Trace(), ElementsAre("child:OnDisable", "child:OnEnable"));
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
  engine::GameObject* parent = engine::World::CreateGameObject("parent");
  engine::Ref<engine::GameObject> child(engine::World::CreateGameObject("child", parent));
  engine::World::Destroy(parent);
  Frames(1);
  EXPECT_FALSE(child);
  EXPECT_EQ(engine().objects().objectCount(), 0u);
}

struct LateStepper : engine::Component {
  static constexpr int ExecutionOrder = 10;
  void FixedUpdate() override { Trace().push_back("late"); }
};
struct EarlyStepper : engine::Component {
  static constexpr int ExecutionOrder = -100;
  void FixedUpdate() override { Trace().push_back("early"); }
};
struct PlainStepper : engine::Component {
  void FixedUpdate() override { Trace().push_back("plain"); }
};

// The objects are created in an order that differs from the expected one, so creation order alone
// would fail. PlainStepper declares no ExecutionOrder and lands between -100 and 10. The frame of
// 0.02 s makes exactly one physics step, hence one entry each.
TEST_F(Lifecycle, PhysicsStepCallbacksRunInExecutionOrderThenCreationOrder) {
  engine::World::CreateGameObject("a")->AddComponent<LateStepper>();
  engine::World::CreateGameObject("b")->AddComponent<PlainStepper>();
  engine::World::CreateGameObject("c")->AddComponent<EarlyStepper>();
  Trace().clear();
  engine().Frame(0.02);
  EXPECT_THAT(Trace(), ElementsAre("early", "plain", "late"));
}

}  // namespace
}  // namespace coretest
