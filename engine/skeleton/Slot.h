#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/skeleton/SkeletonAttachment.h"
#include "engine/skeleton/SkeletonSlotData.h"

namespace engine {

class Bone;

// A slot of a running skeleton: its colour and the attachment it shows now (none when empty or
// when neither the skin nor the default skin has it).
class Slot {
 public:
  Slot(const SkeletonSlotData& data, int index, Bone& bone) : data_(&data), index_(index), bone_(&bone) {}

  const SkeletonSlotData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  int index() const { return index_; }
  Bone& bone() const { return *bone_; }

  Color color{};
  const std::string& attachmentName() const { return attachmentName_; }
  const SkeletonAttachment* attachment() const { return attachment_; }

 private:
  friend class Skeleton;
  const SkeletonSlotData* data_;
  int index_;
  Bone* bone_;
  std::string attachmentName_;
  const SkeletonAttachment* attachment_ = nullptr;
};

}  // namespace engine
