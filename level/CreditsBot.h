#pragma once

#include <array>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
class SkeletonAnimation;
}  // namespace engine

// The still figure of a rescued bot, used by the hub's level displays and the credits.
class CreditsBot : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> skeleton;
  engine::Ref<engine::Renderer> sortingGroup;
  int INDEX = -1;
  static constexpr std::array<const char*, 4> celebrateAnims = {"Celebrate", "Fall", "Following",
                                                                "Plugin_Loop"};

  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  void StartPluginAnim();
  void PlayPluginLoopAnim();
  // Any of celebrateAnims, uniformly; answers the one chosen.
  std::string PlayRandomCelebrateAnim();

 private:
  std::mt19937 random_{std::random_device{}()};
};
