#pragma once

// What holding an object with the grappling hook does.
enum class WhipHookType {
  Break = 0,       // not hookable now: the hook passes through
  PullHero = 1,    // the hero is pulled to the object
  PullObject = 2,  // the object moves; the hero keeps its movement control
  EventHook = 3,   // holding it only raises the object's events
};
