/*
 * Checks how a hit given to an AttackReciever spreads to the IHitable components on its object and
 * on a child object. The fixture puts one recording HitTaker on the root and one on the child, and
 * the tests then call Hit on the receiver and read back what the takers stored.
 */
#include "hero/Attributes/AttackReciever.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Attributes/IHitable.h"

namespace {

class HitTaker : public engine::Component, public IHitable {
 public:
  struct Hit_ {
    Character* striking;
    std::shared_ptr<AttackData> attack;
    engine::Vector2 vector;
  };
  void Hit(Character* striking, const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector) override {
    hits.push_back({striking, attack, hitVector});
  }
  std::vector<Hit_> hits;
};

class AttackRecieverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = engine::World::CreateGameObject("target");
    own_ = root_->AddComponent<HitTaker>();
    child_ = engine::World::CreateGameObject("part", root_)->AddComponent<HitTaker>();
    // Added after both takers, so they are already in place when the receiver is created.
    receiver_ = root_->AddComponent<AttackReciever>();
    attack_ = std::make_shared<AttackData>();
  }

  engine::Engine engine_;
  engine::GameObject* root_ = nullptr;
  HitTaker* own_ = nullptr;
  HitTaker* child_ = nullptr;
  AttackReciever* receiver_ = nullptr;
  std::shared_ptr<AttackData> attack_;
};

TEST_F(AttackRecieverTest, HitReachesEveryTakerOfTheObjectAndItsChildren) {
  ASSERT_EQ(receiver_->hitables.size(), 2u);
  receiver_->Hit(attack_, {1.5f, -2.0f});
  for (HitTaker* taker : {own_, child_}) {
    ASSERT_EQ(taker->hits.size(), 1u);
    // The receiver passes no striking character, so an IHitable has to accept null there.
    EXPECT_EQ(taker->hits[0].striking, nullptr);
    EXPECT_EQ(taker->hits[0].attack, attack_);
    EXPECT_EQ(taker->hits[0].vector, (engine::Vector2{1.5f, -2.0f}));
  }
}

TEST_F(AttackRecieverTest, DisabledReceiverAndGoneTakersGetNothing) {
  receiver_->SetEnabled(false);
  receiver_->Hit(attack_, {1, 0});
  EXPECT_TRUE(own_->hits.empty());

  receiver_->SetEnabled(true);
  engine::World::Destroy(child_);
  // The frame completes the removal of the destroyed child before the next hit is sent.
  engine_.Frame(1.0 / 60);
  receiver_->Hit(attack_, {1, 0});
  // One and not two: the hit sent while the receiver was off is not delivered later.
  EXPECT_EQ(own_->hits.size(), 1u);
}

}  // namespace
