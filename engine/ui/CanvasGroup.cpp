/*
 * Combines the canvas groups that bear on an object by walking from it up through its parents,
 * computed afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Fields(FieldIO& io) {
  io.Field("alpha", alpha);
  io.Field("interactable", interactable);
  io.Field("blocksRaycasts", blocksRaycasts);
  io.Field("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
  Effect effect;
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    groups.clear();
    t->gameObject().GetComponents<CanvasGroup>(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      // A disabled group is skipped whole, so its ignoreParentGroups does not cut the chain
      // either.
      if (!g->enabled()) continue;
      // An alpha of 0.5 under another of 0.5 gives 0.25.
      effect.alpha *= g->alpha;
      effect.interactable = effect.interactable && g->interactable;
      effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Tested after the inner loop, so the other groups on this same object still count.
    if (stop) break;
  }
  return effect;
}

}  // namespace engine
