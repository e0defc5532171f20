#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

// A screen-space marker that follows a world object: made on the UI manager's dynamic canvas,
// hidden at first, and placed over the object (plus an offset) after every frame while shown.
// Its owner shows and hides UIComponentInstance.
class UIFollowTransform : public engine::Component {
 public:
  engine::Template UIComponent;
  engine::Vector2 offset{0.0f, 5.0f};
  engine::Ref<engine::GameObject> UIComponentInstance;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> dynamicCanvasRectTransform;
  engine::Ref<engine::Camera> mainCamera;
};
