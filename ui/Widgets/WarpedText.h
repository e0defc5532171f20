#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/locale/LocalizedString.h"
#include "engine/ui/AnimationCurve.h"

namespace engine {
class Text;
}

// Shows a localized message bent along a curve: every character is lifted by the curve's value
// at its place across the text and turned to follow the curve's slope.
class WarpedText : public engine::Component {
 public:
  engine::LocalizedString messageString;
  engine::AnimationCurve VertexCurve{{{0.0f, 0.0f}, {0.25f, 2.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {1.0f, 0.0f}}};
  float CurveScale = 1.0f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Bends the text's laid-out characters in place.
  void WarpText();

 private:
  void requestMessage();
  engine::Routine showMessage(engine::LocalizedString reference);

  engine::Ref<engine::Text> m_TextComponent;
  engine::Subscription messageChanged_;
  engine::RoutineHandle pending_;
};
