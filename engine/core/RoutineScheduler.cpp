/*
 * Keeps started routines in a list and resumes each when the wait in its promise is over. Start
 * runs a routine to its first wait; after that ResumeFrame and ResumeEndOfFrame test entries with
 * ready() and hand them to resume(), which calls finish() once a routine has ended or been
 * stopped. A running routine may start or stop others, so passes address entries by index and only
 * compact() removes them, when no pass is in progress. finish() and stopEntry() null the handles
 * they destroy, which is how compact() knows an entry is dead.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TimeState.h"

namespace engine {

namespace {
// Frame times summed in binary fall a hair short of round numbers; a wait of 1 s is over after ten 0.1 s frames.
constexpr double k_TimeSlack = 1e-6;
}  // namespace

namespace detail {
double RoutineScaledNow() { return Engine::Current().time().time; }
double RoutineRealNow() { return Engine::Current().time().unscaledTime; }
bool RoutineIsRunning(RoutineHandle handle) { return Engine::Current().routines().IsRunning(handle); }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyRequested()) {
    Log::Warning("A routine cannot start on an inactive or destroyed object", &owner);
    // Release took the frame away from the Routine, so a refused start has to destroy it here.
    handle.destroy();
    return {};
  }
  Entry e;
  e.id = nextId_++;
  e.handle = handle;
  e.owner = &owner;
  e.host = &owner.gameObject();
  entries_.push_back(e);
  RoutineHandle result{e.id};
  // Counts as a pass: a nested Start or Stop would otherwise compact the list and shift the index
  // being resumed.
  ++iterating_;
  resume(entries_.size() - 1);
  --iterating_;
  compact();
  // If the routine ended before its first wait, its id already reads as not running.
  return result;
}

void RoutineScheduler::resume(std::size_t index) {
  auto handle = entries_[index].handle;
  entries_[index].running = true;
  handle.resume();
  // Entries may have grown while the routine ran; look it up again by index.
  Entry& e = entries_[index];
  e.running = false;
  if (e.finished || handle.done()) {
    finish(e);
    return;
  }
  e.suspendFrame = time_.frameCount;
  e.endOfFramePass = endOfFramePasses_;
}

void RoutineScheduler::finish(Entry& e) {
  if (!e.handle) return;
  // An exception ends only the routine that threw it: it is logged against the host object and not
  // passed on to the caller of the pass.
  if (e.handle.done() && e.handle.promise().error) {
    try {
      std::rethrow_exception(e.handle.promise().error);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Routine failed: ") + ex.what(), e.host);
    } catch (...) {
      Log::Error("Routine failed with an unknown exception", e.host);
    }
  }
  e.handle.destroy();
  e.handle = nullptr;
  e.finished = true;
  dirty_ = true;
}

void RoutineScheduler::stopEntry(Entry& e) {
  if (!e.handle || e.finished) return;
  if (e.running) {
    // It cannot be torn down under its own feet; it ends at its next wait.
    e.finished = true;
    return;
  }
  e.handle.destroy();
  e.handle = nullptr;
  e.finished = true;
  dirty_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e.id == handle.id) stopEntry(e);
  }
  compact();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (auto& e : entries_) {
    if (e.owner == &owner) stopEntry(e);
  }
  compact();
}

void RoutineScheduler::StopAllOn(const GameObject& host) {
  for (auto& e : entries_) {
    if (e.host == &host) stopEntry(e);
  }
  compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const auto& e : entries_) {
    // A routine stopped during its own run counts as ended at once, though its frame lives until
    // its next wait.
    if (e.id == handle.id) return !e.finished;
  }
  return false;
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

bool RoutineScheduler::ready(const Entry& e, bool endOfFramePhase) const {
  if (e.finished || e.running || !e.handle) return false;
  const RoutineWait& w = e.handle.promise().wait;
  // A routine that waits for the end of the frame again during pass 5 records 5, and 5 < 5 fails,
  // so it resumes in pass 6 and not twice in one pass.
  if (endOfFramePhase) return w.kind == RoutineWait::Kind::EndOfFrame && e.endOfFramePass < endOfFramePasses_;
  // Whatever the wait, a routine never resumes in the frame it suspended in.
  if (e.suspendFrame >= time_.frameCount) return false;
  switch (w.kind) {
    // With until at 11.0, a clock at 10.9999995 already counts as arrived.
    case RoutineWait::Kind::ScaledSeconds: return time_.time + k_TimeSlack >= w.until;
    case RoutineWait::Kind::RealSeconds: return time_.unscaledTime + k_TimeSlack >= w.until;
    case RoutineWait::Kind::NextFrame:
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
    case RoutineWait::Kind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrame() {
  ++iterating_;
  // The count is taken first, so routines started during the pass are not visited by it; Start has
  // already run them to their first wait.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (ready(entries_[i], false)) resume(i);
  }
  --iterating_;
  compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Raised before the loop, so waits recorded earlier hold a smaller number and are due now.
  ++endOfFramePasses_;
  ++iterating_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (ready(entries_[i], true)) resume(i);
  }
  --iterating_;
  compact();
}

void RoutineScheduler::compact() {
  // Erasing during a pass would shift the indices it uses. dirty_ stays set, so the call after the
  // outermost pass does the removal.
  if (iterating_ > 0 || !dirty_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.finished && !e.handle; }),
                 entries_.end());
  dirty_ = false;
}

}  // namespace engine
