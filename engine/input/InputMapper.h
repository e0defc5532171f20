#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/AxisRange.h"
#include "engine/input/ElementAssignment.h"

namespace engine {

class ActionElementMap;
class ControllerMap;
class InputPlayer;
class InputSystem;

// Listens on one map's controller for the next element the player moves and binds it to an
// action, reporting conflicts with existing bindings first. Gives up after a time-out (real time).
class InputMapper {
 public:
  enum class Status { Idle, Listening, WaitingForConflictResponse };
  enum class ConflictResponse { Cancel, Add, Replace };

  struct Options {
    float timeout = 5.0f;  // seconds of real time; 0 waits forever
    bool ignoreMouseXAxis = true;
    bool ignoreMouseYAxis = true;
    bool allowAxes = true;
    bool allowButtons = true;
    bool checkForConflicts = true;
    bool allowKeyboardKeysWithModifiers = true;
  };
  struct Context {
    ControllerMap* controllerMap = nullptr;
    int actionId = -1;
    AxisRange actionRange = AxisRange::Full;
    ActionElementMap* actionElementMapToReplace = nullptr;
  };
  struct InputMappedEventData {
    ControllerMap* controllerMap = nullptr;
    ActionElementMap* actionElementMap = nullptr;
  };
  struct ConflictFoundEventData {
    ElementAssignment assignment;
    std::vector<ActionElementMap*> conflicts;
    // Answer now or later; the mapper waits (the time-out paused) until it is answered.
    std::function<void(ConflictResponse)> responseCallback;
  };
  struct StoppedEventData {
    bool timedOut = false;
  };

  InputMapper();
  explicit InputMapper(InputSystem& system);
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  Options options;

  // False (with a log line) when the context names no map of a player.
  bool Start(const Context& context);
  void Stop();
  Status status() const { return status_; }
  bool isListening() const { return status_ != Status::Idle; }

  Event<const InputMappedEventData&>& InputMappedEvent() { return mapped_; }
  Event<const ConflictFoundEventData&>& ConflictFoundEvent() { return conflictFound_; }
  Event<const StoppedEventData&>& StoppedEvent() { return stopped_; }

  // Engine-internal: one look at the controller, after the frame's snapshots.
  void update();
  void detachSystem() {
    status_ = Status::Idle;
    system_ = nullptr;
  }

 private:
  bool candidate(ElementAssignment& out, std::string& elementName);
  void respond(unsigned long long token, ConflictResponse response);
  void apply(bool replaceConflicts);
  void finish(bool timedOut);

  InputSystem* system_;
  Status status_ = Status::Idle;
  int mapId_ = -1;
  int actionId_ = -1;
  AxisRange actionRange_ = AxisRange::Full;
  int replaceId_ = -1;
  double startTime_ = 0.0;
  std::unordered_set<int> quiet_;  // elements held when listening began: ignored until let go
  ElementAssignment pending_;
  std::string pendingName_;
  std::vector<int> pendingConflicts_;
  unsigned long long token_ = 0;
  Event<const InputMappedEventData&> mapped_;
  Event<const ConflictFoundEventData&> conflictFound_;
  Event<const StoppedEventData&> stopped_;
};

}  // namespace engine
