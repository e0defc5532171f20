/*
 * Gathers the hit takers once in Awake and forwards each hit to those still alive. Takers added to
 * the object later are not in the list until Awake runs again.
 */
#include "hero/Attributes/AttackReciever.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "hero/Attributes/IHitable.h"

ENGINE_REGISTER_COMPONENT(AttackReciever);

void AttackReciever::Awake() {
  hitables.clear();
  std::vector<engine::Component*> components;
  gameObject().GetComponentsInChildren(components);
  for (engine::Component* component : components) {
    // IHitable is not itself a component, so the handle pairs the component with its interface
    // pointer.
    if (auto* hitable = dynamic_cast<IHitable*>(component)) hitables.emplace_back(component, hitable);
  }
}

void AttackReciever::Hit(Character* striking, const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector) {
  if (!isActiveAndEnabled()) return;
  // A hit may destroy a taker; the handles skip what is gone.
  const std::vector<engine::Ref<IHitable>> targets = hitables;
  for (const engine::Ref<IHitable>& target : targets) {
    if (IHitable* hitable = target.get()) hitable->Hit(striking, attack, hitVector);
  }
}

void AttackReciever::Hit(const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector) {
  // Goes through the virtual overload, so a derived receiver's override handles hits without a
  // character too.
  Hit(nullptr, attack, hitVector);
}
