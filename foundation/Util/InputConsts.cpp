/*
 * Finds an action by scanning the constant table in order; the returned pointer refers to static
 * data, so it stays valid and needs no release.
 */
#include "foundation/Util/InputConsts.h"

#include <string>

#include "engine/core/Log.h"

const InputConsts::Action::Info* InputConsts::Action::Find(int id) {
  for (const Info& info : All) {
    if (info.id == id) return &info;
  }
  engine::Log::Warning("Input action id " + std::to_string(id) + " is not in the input configuration");
  return nullptr;
}

std::string_view InputConsts::Action::DescriptiveName(int id) {
  const Info* info = Find(id);
  return info ? info->descriptiveName : std::string_view();
}
