/*
 * Runs the frame: clocks first, then input, tasks, starts, fixed physics steps, updates, routines,
 * delayed calls, late updates, and the systems' tween, camera and draw phases. Destroys are
 * flushed and a pending scene load processed last, after everything else in the frame has run. The
 * running engine is reached through one global pointer, which engines stack and restore.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine() : routines_(time_), delayed_(time_), objects_(routines_, delayed_), scenes_(*this), previous_(g_current) {
  g_current = this;
}

Engine::~Engine() {
  // Objects go first: their destroy callbacks may still use routines, tasks and systems.
  objects_.DestroyAll();
  tasks_.Shutdown();
  // Systems go while this engine is still the current one, so their destructors can reach it.
  systems_.clear();
  // Restoring the saved pointer requires nested engines to be destroyed in reverse order of
  // creation.
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("No engine is running");
    std::abort();
  }
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::sortSystems() {
  // Stable, so systems of equal order keep the order they were added in.
  std::stable_sort(systems_.begin(), systems_.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Engine::notifySceneLoaded() {
  for (auto& s : systems_) s->OnSceneLoaded();
}

void Engine::Frame(double realDeltaTime) {
  if (!std::isfinite(realDeltaTime) || realDeltaTime < 0.0) realDeltaTime = 0.0;
  // The cap applies to real time, before scaling: at time scale 2 a long stall still advances
  // scaled time by 0.5.
  realDeltaTime = std::min(realDeltaTime, k_MaxFrameTime);
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(realDeltaTime);
  t.unscaledTime += realDeltaTime;
  t.deltaTime = static_cast<float>(realDeltaTime * t.timeScale);
  t.time += realDeltaTime * t.timeScale;

  for (auto& s : systems_) s->PollInput();
  tasks_.Pump();
  objects_.RunStarts();
  physicsSteps();
  // Run again so that starts left by the physics steps come before the updates.
  objects_.RunStarts();
  objects_.RunUpdates();
  routines_.ResumeFrame();
  delayed_.Run();
  objects_.RunLateUpdates();
  for (auto& s : systems_) s->UpdateTweens();
  for (auto& s : systems_) s->UpdateCamera();
  for (auto& s : systems_) s->Draw();
  routines_.ResumeEndOfFrame();
  objects_.FlushDestroys();
  scenes_.ProcessPendingLoad();
}

void Engine::physicsSteps() {
  TimeState& t = time_;
  stepsLastFrame_ = 0;
  const double step = t.fixedDeltaTime;
  // At time scale 0 (a pause) nothing steps; a step of 0 would never end the loop.
  if (t.timeScale <= 0.0f || step <= 0.0) {
    t.accumulator = 0.0;
    return;
  }
  t.accumulator += static_cast<double>(t.deltaTime);
  constexpr double k_Slack = 1e-9;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
  // frame. The slack keeps rounding from delaying a step that is due.
  while (t.accumulator + k_Slack >= step && stepsLastFrame_ < k_MaxStepsPerFrame) {
    t.inFixedStep = true;
    t.fixedTime += step;
    objects_.RunFixedUpdates();
    for (auto& s : systems_) s->PhysicsStep(static_cast<float>(step));
    t.inFixedStep = false;
    t.accumulator -= step;
    ++stepsLastFrame_;
  }
  // Behind by more than the cap: drop the backlog rather than spiral.
  if (stepsLastFrame_ == k_MaxStepsPerFrame) t.accumulator = std::min(t.accumulator, step);
  // The slack can let a step run slightly early and leave a tiny negative remainder.
  if (t.accumulator < 0.0) t.accumulator = 0.0;
}

}  // namespace engine
