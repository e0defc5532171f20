#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DynamicCastCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// An interface that sits after the component inside the object, so that a cast to it moves the
// pointer: a cache that remembered "is one" without the offset would hand back the wrong address.
class Pokeable {
 public:
  virtual ~Pokeable() = default;
  virtual int Poke() = 0;
};

class Plain : public engine::Component {};
class Poked : public engine::Component, public Pokeable {
 public:
  int Poke() override { return ++pokes; }
  int pokes = 0;
};
class MorePoked final : public Poked {
 public:
  double padding = 0.0;  // moves nothing, but is a type of its own
};

template <int N>
class Numbered : public engine::Component {};

template <int... N>
void AddNumbered(engine::GameObject& g, std::integer_sequence<int, N...>) {
  (g.AddComponent<Numbered<N>>(), ...);
}

TEST(DynamicCastCacheTest, AnswersAsDynamicCastDoesTheFirstTimeAndEveryTimeAfter) {
  engine::Engine engine;
  engine::GameObject* g = engine::World::CreateGameObject("Cast");
  std::vector<engine::Component*> components{g->AddComponent<Plain>(), g->AddComponent<Poked>(),
                                             g->AddComponent<MorePoked>()};
  for (int round = 0; round < 3; ++round) {
    for (engine::Component* c : components) {
      EXPECT_EQ(engine::DynamicCastCache::Cast<Pokeable>(c), dynamic_cast<Pokeable*>(c)) << "round " << round;
      EXPECT_EQ(engine::DynamicCastCache::Cast<Poked>(c), dynamic_cast<Poked*>(c)) << "round " << round;
      EXPECT_EQ(engine::DynamicCastCache::Cast<MorePoked>(c), dynamic_cast<MorePoked*>(c)) << "round " << round;
    }
  }
  EXPECT_EQ(engine::DynamicCastCache::Cast<Pokeable>(static_cast<engine::Component*>(nullptr)), nullptr);
  // The interface reached through the lookup is the object's own: calls land on it.
  Pokeable* pokeable = g->GetComponent<Pokeable>();
  ASSERT_NE(pokeable, nullptr);
  pokeable->Poke();
  EXPECT_EQ(g->GetComponent<Poked>()->pokes, 1);
  std::vector<Pokeable*> all;
  g->GetComponents<Pokeable>(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], static_cast<Pokeable*>(static_cast<MorePoked*>(components[2])));
}

TEST(DynamicCastCacheTest, MoreTypesThanTheTableHoldsStillCastCorrectly) {
  engine::Engine engine;
  engine::GameObject* g = engine::World::CreateGameObject("Crowd");
  AddNumbered(*g, std::make_integer_sequence<int, 100>{});
  g->AddComponent<Poked>();
  // Each question runs over all hundred and one components, twice, filling one table past full.
  for (int round = 0; round < 2; ++round) {
    EXPECT_NE(g->GetComponent<Pokeable>(), nullptr) << "round " << round;
    EXPECT_EQ(g->GetComponent<MorePoked>(), nullptr) << "round " << round;
    EXPECT_EQ(g->GetComponent<Numbered<99>>(), dynamic_cast<Numbered<99>*>(g->components()[99].get()));
  }
}

}  // namespace
