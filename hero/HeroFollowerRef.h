#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "hero/IHeroFollower.h"

// A weak handle to one of the hero's followers. Code that knows the follower's own type (the
// level's bots, the tests) reads it as a handle to that type: none when the follower is gone or
// is not of that type.
class HeroFollowerRef {
 public:
  HeroFollowerRef() = default;
  explicit HeroFollowerRef(IHeroFollower& follower) : ref_(&follower.FollowerComponent(), &follower) {}

  IHeroFollower* get() const { return ref_.get(); }
  explicit operator bool() const { return get() != nullptr; }

  template <class T>
    requires std::is_base_of_v<IHeroFollower, T> && std::is_base_of_v<engine::Object, T>
  operator engine::Ref<T>() const {  // NOLINT: implicit like the handle it stands for
    return engine::Ref<T>(dynamic_cast<T*>(get()));
  }

 private:
  engine::Ref<IHeroFollower> ref_;
};
