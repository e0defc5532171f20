#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/skeleton/SkeletonAttachment.h"

namespace engine {

// Attachments by (slot index, attachment name). A skeleton looks in its skin first, then in the
// data's "default" skin.
struct SkeletonSkin {
  std::string name;
  std::map<std::pair<int, std::string>, SkeletonAttachment> attachments;

  const SkeletonAttachment* Find(int slot, const std::string& attachmentName) const {
    auto it = attachments.find({slot, attachmentName});
    return it == attachments.end() ? nullptr : &it->second;
  }
};

}  // namespace engine
