#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/Props/Hooks/WhipHookPullHook.h"
#include "level/Props/Switches/EventTimer.h"
#include "level/Props/Switches/FlipFlop.h"
#include "level/Props/Switches/WhipSwitch.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/level/LevelFixtures.h"

namespace {

constexpr float k_Dt = 0.02f;

// "Timed Doors": a timer (1 s on, 2 s off) opens and closes a door with its signal and opens a
// gate with a fixed value; a lever sends a second timer out of its room.
struct TimedDoors {
  physics_test::PhysicsScene scene;
  std::vector<engine::GameObject*> roots = level_test::BuildFixture("Timed Doors.json");
  FlipFlop* door = component<FlipFlop>("Door");
  FlipFlop* gate = component<FlipFlop>("Gate");
  WhipSwitch* lever = component<WhipSwitch>("Lever");
  EventTimer* timer2 = component<EventTimer>("Timer2");

  template <class T>
  T* component(const char* name) {
    engine::GameObject* g = level_test::Named(roots, name);
    return g ? g->GetComponent<T>() : nullptr;
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s / k_Dt + 0.5f); i < n; ++i) scene.engine.Frame(k_Dt);
  }
};

TEST(SwitchWiringTest, ATimerOpensAndClosesADoorThroughTheScenesWiring) {
  TimedDoors s;
  ASSERT_EQ(s.roots.size(), 5u);
  ASSERT_NE(s.door, nullptr);
  ASSERT_NE(s.gate, nullptr);
  s.Seconds(0.7f);
  EXPECT_TRUE(s.door->isOpen) << "the on phase opened it in half a second";
  EXPECT_FALSE(s.gate->isOpen) << "the gate waits 0.4 s before it moves";
  s.Seconds(0.6f);
  EXPECT_TRUE(s.gate->isOpen);
  EXPECT_FALSE(s.door->isOpen) << "closing since the off phase at 1 s";
  s.Seconds(0.3f);
  EXPECT_TRUE(s.door->isClosed);
  EXPECT_TRUE(s.gate->isOpen) << "the gate is only ever told to open";
  s.Seconds(2.0f);  // the next on phase began at 3 s
  EXPECT_TRUE(s.door->isOpen);
}

TEST(SwitchWiringTest, ALeverOpenedByTheHookSendsATimerOutOfItsRoom) {
  TimedDoors s;
  ASSERT_NE(s.lever, nullptr);
  ASSERT_NE(s.timer2, nullptr);
  s.Seconds(0.1f);
  ASSERT_TRUE(s.timer2->enabled());
  WhipHookPullHook* hook = s.lever->theWhipHook.get();
  ASSERT_NE(hook, nullptr);
  hook->SetWhipAttached(true);
  s.lever->objectToMove->transform().SetLocalPosition({2.5f, 0.0f, 0.0f});
  s.Seconds(0.1f);
  EXPECT_FALSE(s.timer2->enabled());
}

}  // namespace
