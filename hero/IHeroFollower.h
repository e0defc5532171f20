#pragma once

namespace engine {
class Component;
}  // namespace engine

// A freed bot in the hero's chain of followers, as the hero sees it. level/'s CollectableRobot
// implements it, so the hero leads its bots without knowing level/.
class IHeroFollower {
 public:
  virtual ~IHeroFollower() = default;
  // The component that is the follower: its object is what the next bot follows, and its
  // lifetime decides the handles to it.
  virtual engine::Component& FollowerComponent() = 0;
  // Drops the follower when the hero dies.
  virtual void Scatter() = 0;
};
