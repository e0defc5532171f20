#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/AnimationData.h"
#include "engine/skeleton/SkeletonBoneData.h"
#include "engine/skeleton/SkeletonEventData.h"
#include "engine/skeleton/SkeletonPose.h"
#include "engine/skeleton/SkeletonSkin.h"
#include "engine/skeleton/SkeletonSlotData.h"

namespace engine {

// A skeleton as authored in content: bones (parents listed before children), slots in draw
// order, skins, events and animations. Loaded from our JSON format; shared, never changed.
//
// {"bones":[{"name":"root"},{"name":"hip","parent":"root","x":0,"y":1,"rotation":0,
//   "scaleX":1,"scaleY":1,"length":1}],
//  "slots":[{"name":"body","bone":"hip","color":[1,1,1,1],"attachment":"body"}],
//  "skins":{"default":{"body":{"body":{"type":"rectangle","width":1,"height":2,"color":[..]}}}},
//  "events":{"footstep":{"int":0,"float":0,"string":""}},
//  "animations":{"Walk":{"duration":1,
//     "bones":{"hip":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":30,"curve":"stepped"}],
//                     "translate":[{"time":0,"x":0,"y":0}],"scale":[{"time":0,"x":1,"y":1}]}},
//     "slots":{"body":{"attachment":[{"time":0,"name":"body"}],"color":[{"time":0,"color":[1,1,1,1]}]}},
//     "events":[{"time":0.25,"name":"footstep"}]}}}
//
// Attachment types: "sprite" (sprite, width, height), "rectangle", "roundedRectangle" (radius),
// "circle" (radius), "polygon" and "boundingBox" (vertices: [[x,y],...]); all take x, y,
// rotation and color. An animation's duration defaults to its last key.
class SkeletonData {
 public:
  std::string name;
  std::vector<SkeletonBoneData> bones;
  std::vector<SkeletonSlotData> slots;
  std::vector<SkeletonSkin> skins;
  std::vector<SkeletonEventData> events;
  std::vector<AnimationData> animations;

  // Parses a document; bad parts are logged (naming the source and the place) and skipped.
  // None when the document has no usable bones.
  static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& document, std::string_view source);
  // Reads a file once and keeps it for later calls; none (with a log line) when it is missing or broken.
  static std::shared_ptr<const SkeletonData> Load(const std::string& path);

  int FindBone(std::string_view boneName) const;
  int FindSlot(std::string_view slotName) const;
  const SkeletonSkin* FindSkin(std::string_view skinName) const;
  const SkeletonSkin* defaultSkin() const { return FindSkin("default"); }
  const AnimationData* FindAnimation(std::string_view animationName) const;
  int FindEvent(std::string_view eventName) const;
  // Seconds, or 0 (with a warning) for an unknown name.
  float AnimationDuration(std::string_view animationName) const;

  SkeletonPose SetupPose() const;
};

}  // namespace engine
