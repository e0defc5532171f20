#include "ui/Widgets/UIActivateAnim.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void UIActivateAnim::Awake() {
  rect = GetComponent<engine::RectTransform>();
  startScale = transform().localScale();
  startLocalYPos = transform().localPosition().y;
  transform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void UIActivateAnim::OnEnable() {
  // A pop-out still running would hide the object again under the pop-in.
  engine::Tweens::Kill(transform());
  // The pop-out left the element 20 below its place; it comes back while still at scale 0.
  engine::Vector3 position = transform().localPosition();
  position.y = startLocalYPos;
  transform().SetLocalPosition(position);
  engine::Tweens::Scale(transform(), startScale, duration).SetEase(engine::Ease::OutBack).SetDelay(duration);
}

void UIActivateAnim::OnDisable() {
  engine::Tweens::Kill(transform());
  engine::Ref<engine::GameObject> self(&gameObject());
  engine::Tweens::Scale(transform(), 0.0f, duration).SetEase(engine::Ease::InBack).OnComplete([self] {
    if (engine::GameObject* g = self.get()) g->SetActive(false);
  });
  engine::Tweens::LocalMoveY(transform(), startLocalYPos - 20.0f, duration).SetEase(engine::Ease::InBack);
}

void UIActivateAnim::OnDestroy() { engine::Tweens::Kill(transform()); }

ENGINE_REGISTER_COMPONENT(UIActivateAnim);
