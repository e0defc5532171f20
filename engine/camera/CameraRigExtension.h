#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CameraRig;

// Base of the rig's extensions: components on the rig's object (or, failing that, bound to the
// scene's first rig). The rig is set up before an extension's own creation step goes on, so a
// derived Awake that calls this one first can read the rig's camera and size. The component's
// enabled flag switches the extension.
class CameraRigExtension : public Component {
 public:
  void Awake() override;
  // The rig, looked for again while there is none (a rig added later is found).
  CameraRig* rig() const;
  // Called by CameraRig::Reset when extensions are reset.
  virtual void OnReset() {}

 private:
  mutable Ref<CameraRig> rig_;
};

}  // namespace engine
