/*
 * Builds live bones and slots from shared, read-only skeleton data and moves values between them
 * and poses. Bones and slots keep the order of the data, so an index means the same thing in the
 * data, the skeleton and a pose. Setters change local values, slot colours and attachments; bone
 * world transforms follow when UpdateWorldTransform is called. Attachments are resolved through
 * the current skin, so changing the skin resolves them again.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/core/Log.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Null data becomes empty data, so the other methods can use data_ without a check.
  if (!data_) data_ = std::make_shared<SkeletonData>();
  bones_.reserve(data_->bones.size());  // bones point at their parents: no reallocation after this
  for (std::size_t i = 0; i < data_->bones.size(); ++i) {
    const SkeletonBoneData& bd = data_->bones[i];
    // A parent must come earlier in the list; an index that is negative, its own or a later one
    // makes the bone a root.
    Bone* parent = bd.parent >= 0 && static_cast<std::size_t>(bd.parent) < i ? &bones_[static_cast<std::size_t>(bd.parent)] : nullptr;
    bones_.emplace_back(bd, static_cast<int>(i), parent);
  }
  slots_.reserve(data_->slots.size());
  for (std::size_t i = 0; i < data_->slots.size(); ++i) {
    const SkeletonSlotData& sd = data_->slots[i];
    // A slot needs a bone to refer to, so a skeleton without bones gets no slots.
    if (bones_.empty()) break;
    // An out-of-range bone index falls back to the first bone.
    const auto b = sd.bone >= 0 && static_cast<std::size_t>(sd.bone) < bones_.size() ? static_cast<std::size_t>(sd.bone) : 0u;
    slots_.emplace_back(sd, static_cast<int>(i), bones_[b]);
  }
  setup_ = data_->SetupPose();
  // The skin is set before the setup pose is applied, because the slots look up their attachments
  // in it.
  skin_ = data_->defaultSkin();
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view boneName) {
  for (auto& b : bones_) {
    if (b.name() == boneName) return &b;
  }
  return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view slotName) {
  for (auto& s : slots_) {
    if (s.name() == slotName) return &s;
  }
  return nullptr;
}

const std::string& Skeleton::skinName() const {
  // Static, because the method returns a reference that must outlive the call when there is no
  // skin.
  static const std::string none;
  return skin_ ? skin_->name : none;
}

bool Skeleton::SetSkin(std::string_view skinName) {
  const SkeletonSkin* found = data_->FindSkin(skinName);
  if (!found) {
    Log::Warning("Skeleton \"" + data_->name + "\" has no skin named \"" + std::string(skinName) + "\"");
    return false;
  }
  skin_ = found;
  // Runs after skin_ has changed, so attachments are looked up in the new skin. Slot colours go
  // back to their setup values too.
  SetSlotsToSetupPose();
  return true;
}

const SkeletonAttachment* Skeleton::GetAttachment(int slotIndex, const std::string& attachmentName) const {
  if (attachmentName.empty()) return nullptr;
  if (skin_) {
    if (const auto* a = skin_->Find(slotIndex, attachmentName)) return a;
  }
  // The default skin is skipped when it is the current one, since it has just been searched.
  if (const auto* fallback = data_->defaultSkin(); fallback && fallback != skin_) return fallback->Find(slotIndex, attachmentName);
  return nullptr;
}

void Skeleton::SetAttachment(int slotIndex, const std::string& attachmentName) {
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return;
  Slot& slot = slots_[static_cast<std::size_t>(slotIndex)];
  // The name is stored even if no attachment is found for it; the slot then has a name but a null
  // attachment.
  slot.attachmentName_ = attachmentName;
  slot.attachment_ = GetAttachment(slotIndex, attachmentName);
}

bool Skeleton::SetAttachment(std::string_view slotName, const std::string& attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (!slot) {
    Log::Warning("Skeleton \"" + data_->name + "\" has no slot named \"" + std::string(slotName) + "\"");
    return false;
  }
  SetAttachment(slot->index(), attachmentName);
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (auto& s : slots_) SetSlotToSetupPose(s.index());
}

void Skeleton::SetSlotToSetupPose(int slotIndex) {
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return;
  Slot& s = slots_[static_cast<std::size_t>(slotIndex)];
  s.color = s.data().color;
  SetAttachment(slotIndex, s.data().attachment);
}

void Skeleton::UpdateWorldTransform() {
  // One pass in list order is enough, because the constructor accepts parents only from earlier in
  // the list.
  for (auto& b : bones_) b.UpdateWorldTransform();
}

SkeletonPose Skeleton::CapturePose() const {
  SkeletonPose pose;
  pose.bones.reserve(bones_.size());
  for (const auto& b : bones_) pose.bones.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  pose.slotColors.reserve(slots_.size());
  for (const auto& s : slots_) pose.slotColors.push_back(s.color);
  return pose;
}

// Matches values by index and stops at the shorter list, so a smaller pose leaves the remaining
// bones and slots as they were. Attachments are not part of a pose, and world transforms stay old
// until UpdateWorldTransform runs.
void Skeleton::ApplyPose(const SkeletonPose& pose) {
  for (std::size_t i = 0; i < bones_.size() && i < pose.bones.size(); ++i) {
    const auto& p = pose.bones[i];
    Bone& b = bones_[i];
    b.x = p.x;
    b.y = p.y;
    b.rotation = p.rotation;
    b.scaleX = p.scaleX;
    b.scaleY = p.scaleY;
  }
  for (std::size_t i = 0; i < slots_.size() && i < pose.slotColors.size(); ++i) slots_[i].color = pose.slotColors[i];
}

}  // namespace engine
