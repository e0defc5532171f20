#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPose.h"
#include "engine/skeleton/Slot.h"

namespace engine {

// A running instance of skeleton data: bones, slots and the current skin.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }

  Bone* FindBone(std::string_view boneName);
  Slot* FindSlot(std::string_view slotName);

  // False (with a warning) for an unknown skin, which leaves the current one. Slots return to
  // their setup attachments in the new skin.
  bool SetSkin(std::string_view skinName);
  const SkeletonSkin* skin() const { return skin_; }
  const std::string& skinName() const;

  // The slot's attachment by name from the skin, then the default skin; an empty name clears it.
  void SetAttachment(int slotIndex, const std::string& attachmentName);
  bool SetAttachment(std::string_view slotName, const std::string& attachmentName);
  const SkeletonAttachment* GetAttachment(int slotIndex, const std::string& attachmentName) const;

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void SetSlotToSetupPose(int slotIndex);
  void UpdateWorldTransform();

  // The animated values, to and from a pose.
  SkeletonPose CapturePose() const;
  void ApplyPose(const SkeletonPose& pose);
  const SkeletonPose& setupPose() const { return setup_; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const SkeletonSkin* skin_ = nullptr;
  SkeletonPose setup_;
};

}  // namespace engine
