#pragma once

namespace engine {

class GameObject;
class Graphic;

// One graphic under a screen point. Valid until the next change to the scene.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortingOrder = 0;
  int depth = 0;  // drawing order; higher is drawn later (on top)
  bool worldSpace = false;  // on a world-space canvas (below every overlay)
};

}  // namespace engine
