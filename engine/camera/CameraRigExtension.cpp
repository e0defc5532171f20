/*
 * Finds the rig an extension belongs to, preferring one on its own object over the scene's first,
 * and searches again only while the kept reference is empty.
 */
#include "engine/camera/CameraRigExtension.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraRigExtension);

void CameraRigExtension::Awake() {
  if (CameraRig* found = rig()) found->EnsureSetUp();
}

CameraRig* CameraRigExtension::rig() const {
  if (!rig_) {
    CameraRig* found = GetComponent<CameraRig>();
    if (!found) found = CameraRig::Find();
    if (found) rig_ = Ref<CameraRig>(found);
  }
  return rig_.get();
}

}  // namespace engine
