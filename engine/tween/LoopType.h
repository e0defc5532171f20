#pragma once

namespace engine {

// How a looping tween begins each new cycle.
enum class LoopType {
  Restart,      // jump back to the start
  Yoyo,         // run backwards, then forwards again
  Incremental,  // carry on from where the last cycle ended
};

}  // namespace engine
