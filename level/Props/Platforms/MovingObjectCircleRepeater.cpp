/*
 * Takes one circle mover's settings and gives each listed object the same circle with its own
 * starting angle, cloning an object that is listed again and adding a mover where one is lacking.
 * The settings are read once, then written to each mover before it is set up around the shared
 * centre. With OnEvent activation the other movers follow the source through its OnActivated
 * event.
 */
#include "level/Props/Platforms/MovingObjectCircleRepeater.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "level/Props/Platforms/MovingObjectCircle.h"
#include "level/Triggers/RoomActivator.h"

ENGINE_REGISTER_COMPONENT(MovingObjectCircleRepeater);

void MovingObjectCircleRepeater::Fields(engine::FieldIO& io) { io.Field("objectsToMove", objectsToMove); }

void MovingObjectCircleRepeater::Awake() {
  if (auto* mover = GetComponent<MovingObjectCircle>()) source = mover;
}

void MovingObjectCircleRepeater::Start() {
  MovingObjectCircle* from = source.get();
  if (!from) {
    engine::Log::Error("MovingObjectCircleRepeater has no MovingObjectCircle on its object", this);
    return;
  }
  // Empty entries are dropped before n is taken, so they leave no gap in the spacing.
  std::erase_if(objectsToMove, [](const engine::Ref<engine::GameObject>& o) { return !o; });
  if (objectsToMove.empty()) return;

  // Taken before the loop: the source's own object may be in the list, and setting it up must
  // not change what the later entries are spread by.
  const ActivationType activation = from->activationType;
  const float radius = from->radius;
  const bool counterclockwise = from->counterclockwise;
  const float period = from->timeForFullRotation;
  const float delay = from->delayBeforeActivate;
  const float firstAngle = from->startingAngle;
  // The transform would be wrong here, as the source's own setup has already moved it onto the
  // rim.
  const engine::Vector3 centre = from->startingPosition;

  const int n = static_cast<int>(objectsToMove.size());
  std::vector<engine::GameObject*> seen;
  seen.reserve(objectsToMove.size());
  engine::Transform* parent = transform().parent();
  for (int i = 0; i < n; ++i) {
    engine::GameObject* object = objectsToMove[static_cast<std::size_t>(i)].get();
    if (!object) continue;
    // A list of A, A, A uses A itself first and then two clones of it.
    if (std::find(seen.begin(), seen.end(), object) != seen.end()) {
      object = engine::World::Instantiate(*object, parent ? &parent->gameObject() : nullptr);
      if (!object) continue;
      object->transform().SetPosition(centre);
      object->transform().SetRotation(transform().rotation());
    } else {
      seen.push_back(object);
    }
    MovingObjectCircle* mover = object->GetComponent<MovingObjectCircle>();
    if (!mover) {
      // A circle mover always comes with the activator that starts it with its room.
      if (!object->GetComponent<RoomActivator>()) object->AddComponent<RoomActivator>();
      // Added after the activator because the mover's Awake looks for one.
      mover = object->AddComponent<MovingObjectCircle>();
    }
    if (mover != from) {
      // A repeater carried along by a clone would spread its own list again.
      if (auto* repeater = object->GetComponent<MovingObjectCircleRepeater>()) engine::World::Destroy(repeater);
    }
    mover->activationType = activation;
    mover->radius = radius;
    mover->counterclockwise = counterclockwise;
    mover->timeForFullRotation = period;
    mover->delayBeforeActivate = delay;
    // With 4 objects and a first angle of 30, this gives 30, 120, 210 and 300.
    mover->startingAngle = firstAngle + 360.0f / static_cast<float>(n) * static_cast<float>(i);
    // Comes after the fields are written, since the angle, speed and pose are derived from them.
    mover->SetupInitialValues(centre);
    // The source never listens to itself.
    if (activation == ActivationType::OnEvent && mover != from) {
      // A follower's SetActive raises its own OnActivated, so listeners it already has would
      // answer alongside the source's.
      mover->OnActivated.RemoveAllListeners();
      engine::Ref<MovingObjectCircle> target(mover);
      from->OnActivated.AddListener([target](bool active) {
        if (MovingObjectCircle* m = target.get()) m->SetActive(active);
      });
    }
    finalObjects.emplace_back(object);
  }
}
