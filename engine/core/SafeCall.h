#pragma once

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Runs one callback of game code; an exception it throws is logged against the object and
// the loop goes on.
template <class Fn>
void SafeCall(const GameObject* context, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what(), context);
  } catch (...) {
    Log::Error(std::string(what) + " failed with an unknown exception", context);
  }
}

}  // namespace engine
