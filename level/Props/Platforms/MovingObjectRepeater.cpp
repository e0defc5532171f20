/*
 * Fills a mover's route with copies of it, spaced evenly in time instead of distance, so waits and
 * slow segments are allowed for. Start takes the track line out of the way, clones the object, and
 * puts the line back. Each copy gets the source's starting position and is then placed where the
 * route would have it after its share of the total travel time. The timing helpers read the
 * source's waypoints and have to agree with how MovingObject steps through them.
 */
#include "level/Props/Platforms/MovingObjectRepeater.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "level/Props/Platforms/MovingObject.h"

ENGINE_REGISTER_COMPONENT(MovingObjectRepeater);

namespace {
float distance(engine::Vector2 a, engine::Vector2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void MovingObjectRepeater::Fields(engine::FieldIO& io) { io.Field("numberOfMovingObjects", numberOfMovingObjects); }

void MovingObjectRepeater::Awake() {
  if (auto* mover = GetComponent<MovingObject>()) movingObject = mover;
}

void MovingObjectRepeater::Start() {
  MovingObject* mover = movingObject.get();
  if (!mover) {
    engine::Log::Error("MovingObjectRepeater has no MovingObject on its object", this);
    return;
  }
  engine::Transform* line = nullptr;
  if (mover->trackLineTemplate.valid()) {
    // Copies draw no track of their own, and must not copy the source's either.
    mover->trackLineTemplate = engine::Template();
    // The line is a child of the source and would be cloned with it, so it is unparented until the
    // copies exist.
    if (engine::LineRenderer* track = mover->trackLine.get()) {
      line = &track->transform();
      trackLineParent = line->parent();
      line->SetParent(nullptr, true);
    }
  }
  createDuplicateObjects();
  if (line && trackLineParent) line->SetParent(trackLineParent, true);
  trackLineParent = nullptr;
}

void MovingObjectRepeater::createDuplicateObjects() {
  MovingObject& source = *movingObject.get();
  const float total = getTotalTravelTime();
  const int n = numberOfMovingObjects;
  // The count includes the source, so 3 makes two copies and 1 or less makes none.
  if (n <= 1) return;
  engine::Transform* parent = transform().parent();
  for (int i = 1; i < n; ++i) {
    engine::GameObject* copyObject =
        engine::World::Instantiate(gameObject(), parent ? &parent->gameObject() : nullptr);
    if (!copyObject) continue;
    copyObject->transform().SetPosition(transform().position());
    copyObject->transform().SetRotation(transform().rotation());
    // Otherwise the copy would go on to make copies of its own.
    if (auto* ownRepeater = copyObject->GetComponent<MovingObjectRepeater>()) engine::World::Destroy(ownRepeater);
    MovingObject* copy = copyObject->GetComponent<MovingObject>();
    if (!copy) continue;
    // The source may already stand on its first waypoint; the copy shares the source's route.
    copy->startingPosition = source.startingPosition;
    // Needs startingPosition set first, because the teleport adds it to the waypoint. A total of
    // 12 seconds shared by 3 puts the copies at 4 and 8.
    positionByTime(*copy, total / static_cast<float>(n) * static_cast<float>(i));
    // Copies with other activation types react to their own touches and room events; these are
    // switched along with the source.
    if (source.activationType == ActivationType::OnEvent) {
      engine::Ref<MovingObject> target(copy);
      source.OnActivatedChanged.Subscribe([target](bool active) {
        if (MovingObject* m = target.get()) m->ActivateMovingObject(active);
      });
    }
  }
}

// Restart leaves out the last waypoint's segment, because the mover jumps from there to waypoint
// 0. Three waypoints, each with a wait of 1 and a timed segment of 2, total 1 + 2 + 1 + 2 + 1, or
// 7 seconds.
float MovingObjectRepeater::getTotalTravelTime() const {
  MovingObject* mover = movingObject.get();
  if (!mover) return 0.0f;
  const auto& points = mover->waypoints;
  const int count = static_cast<int>(points.size());
  float total = 0.0f;
  for (int i = 0; i < count; ++i) {
    const Waypoint& w = points[static_cast<std::size_t>(i)];
    total += w.waitTime;
    if (mover->loopType == LoopingType::Restart && i == count - 1) continue;
    if (mover->moveBasis == MoveBasis::Time) {
      total += w.speed;
    } else if (w.speed != 0.0f) {
      // The forward pass only; the last stop of a swinging route leads nowhere further.
      const int next = mover->loopType == LoopingType::PingPong ? i + 1 : (i + 1) % count;
      if (next < count) total += distance(w.position, points[static_cast<std::size_t>(next)].position) / w.speed;
    }
  }
  return total;
}

// With Speed, 6 units at 3 units per second take 2 seconds; the last waypoint and a speed of 0
// count as no travel.
float MovingObjectRepeater::getMoveTime(int index) const {
  const MovingObject& mover = *movingObject.get();
  const Waypoint& w = mover.waypoints[static_cast<std::size_t>(index)];
  if (mover.moveBasis == MoveBasis::Time) return w.speed;
  const int last = static_cast<int>(mover.waypoints.size()) - 1;
  if (index >= last || w.speed == 0.0f) return 0.0f;
  return distance(w.position, mover.waypoints[static_cast<std::size_t>(index + 1)].position) / w.speed;
}

// Walks the route, taking each waypoint's wait and then its segment, until t falls inside one.
// With waits of 1 and segments of 2, t 5 is past waypoint 1's wait, which ends at 4, and gives a
// fraction of 0.5. At t 3.5 the copy stands on waypoint 1 with 0.5 seconds left to wait.
void MovingObjectRepeater::positionByTime(MovingObject& copy, float t) const {
  float s = 0.0f;
  const int count = static_cast<int>(copy.waypoints.size());
  for (int i = 0; i < count; ++i) {
    const float m = getMoveTime(i);
    const float w = copy.waypoints[static_cast<std::size_t>(i)].waitTime;
    if (t <= s + w + m) {
      const float fraction = (t > s + w && m > 0.0f) ? (t - s - w) / m : 0.0f;
      copy.TeleportToWaypoint(i, fraction, false);
      // Overwrites the full wait that the teleport has just started. Once the wait is used up the
      // time lies in the past, so the copy can move at once.
      copy.nextMoveTime = engine::Time::time() + (s + w - t);
      return;
    }
    s += m + w;
  }
}
