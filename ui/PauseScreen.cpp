#include "ui/PauseScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

void PauseScreen::OnEnable() { closing_.Kill(); }

void PauseScreen::OnDisable() {
  // Only a close of the component itself ends the menu; a deactivated object is closed already.
  if (enabled() || !gameObject().activeSelf()) return;
  engine::Ref<PauseScreen> self(this);
  engine::Sequence close = engine::Tweens::NewSequence();
  close.AppendInterval(k_AnimTimeOut);
  close.AppendCallback([self] {
    if (self && !self->enabled()) self->gameObject().SetActive(false);
  });
  close.SetUpdate(engine::UpdateMode::Unscaled);
  close.SetOwner(*this);
  closing_ = close;
}

ENGINE_REGISTER_COMPONENT(PauseScreen);
