/*
 * Logs the type name of a handle without a live target, then ends the process.
 */
#include "engine/core/Ref.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void DeadRefAccess(const char* typeName) {
  Log::Error(std::string("A handle to a destroyed or missing object was used: ") + typeName);
  std::abort();
}

}  // namespace engine
