#pragma once

#include <string_view>

#include "engine/tween/TweenHandle.h"

namespace engine {
class BaseEventData;
class GameObject;
class Transform;
}  // namespace engine

// What the menu widgets share: a one-shot sound by path, the selection scale tween on real
// time (menus move while the game is paused), and select and cancel handed up to the nearest
// ancestor that handles them.
class WidgetFeedback {
 public:
  // Plays at the origin; an empty path plays nothing.
  static void PlaySound(std::string_view path);
  // Kills the running scale tween first, so the last request wins.
  static void ScaleTo(engine::Transform& target, float scale, float duration, engine::TweenHandle& running);
  static void PassSelectUp(const engine::GameObject& from, engine::BaseEventData* eventData);
  static void PassCancelUp(const engine::GameObject& from, engine::BaseEventData* eventData);
};
