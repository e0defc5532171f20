#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Something a canvas draws and a raycast can hit. The tint is the selectable's state colour,
// kept apart from the authored colour so that a state change never loses it.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void Fields(FieldIO& io) override;

  Color tint() const { return tint_; }
  void SetTint(Color value) { tint_ = value; }

 private:
  Color tint_ = Color::white();
};

}  // namespace engine
