/*
 * Reads a skeleton from JSON into plain lists that the rest of the code addresses by index. Load
 * fetches and caches a file, and FromJson reads the sections in the order bones, slots, skins,
 * events, animations, because later ones turn names from earlier ones into indices. Mistakes in
 * single entries are logged with their place in the document and then skipped or given a fallback,
 * so one bad entry does not lose the skeleton. A document that is not an object, or has no usable
 * bone, gives null.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/files/Files.h"

namespace engine {

namespace {

using nlohmann::json;

// Only logs; the caller picks the fallback. The where text is a path into the document, such as
// bones/3/parent.
void Bad(std::string_view source, const std::string& where, const std::string& what) {
  Log::Error("Skeleton " + std::string(source) + ": " + where + ": " + what);
}

// A missing key gives the fallback silently, while a value of the wrong type gives it with an
// error.
float Number(const json& o, const char* key, float fallback, std::string_view source, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->is_number()) {
    Bad(source, where + "/" + key, std::string("expected a number, found ") + it->type_name());
    return fallback;
  }
  return it->get<float>();
}

// Empty stands for a missing key as well as a wrong type, so callers treat an empty text as not
// given.
std::string Text(const json& o, const char* key, std::string_view source, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) return {};
  if (!it->is_string()) {
    Bad(source, where + "/" + key, std::string("expected a string, found ") + it->type_name());
    return {};
  }
  return it->get<std::string>();
}

Color ColorOf(const json& j, Color fallback, std::string_view source, const std::string& where) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4 ||
      !std::all_of(j.begin(), j.end(), [](const json& v) { return v.is_number(); })) {
    Bad(source, where, "expected a colour [r, g, b] or [r, g, b, a]");
    return fallback;
  }
  // Alpha is 1 when left out: [1, 0.5, 0] becomes (1, 0.5, 0, 1). The components are not clamped.
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

Color ColorField(const json& o, const char* key, std::string_view source, const std::string& where) {
  auto it = o.find(key);
  // A missing colour is no error and gives the default Color.
  return it == o.end() ? Color{} : ColorOf(*it, Color{}, source, where + "/" + key);
}

// True when the key's curve is "stepped". A missing or unknown curve counts as linear, and an
// unknown one is also logged.
bool Stepped(const json& key, std::string_view source, const std::string& where) {
  const std::string curve = Text(key, "curve", source, where);
  if (curve.empty() || curve == "linear") return false;
  if (curve == "stepped") return true;
  Bad(source, where + "/curve", "unknown curve \"" + curve + "\" (linear or stepped); linear is used");
  return false;
}

const std::map<std::string, SkeletonAttachment::Type>& AttachmentTypes() {
  // Built on the first call and kept, so the returned reference and iterators into the map stay
  // valid. Names match exactly, including case.
  static const std::map<std::string, SkeletonAttachment::Type> k_types = {
      {"sprite", SkeletonAttachment::Type::Sprite},
      {"rectangle", SkeletonAttachment::Type::Rectangle},
      {"roundedRectangle", SkeletonAttachment::Type::RoundedRectangle},
      {"circle", SkeletonAttachment::Type::Circle},
      {"polygon", SkeletonAttachment::Type::Polygon},
      {"boundingBox", SkeletonAttachment::Type::BoundingBox},
  };
  return k_types;
}

// Returns false when the attachment cannot be used. The out value may be partly filled by then, so
// the caller must drop it.
bool ReadAttachment(const json& j, const std::string& attachmentName, SkeletonAttachment& out, std::string_view source,
                    const std::string& where) {
  if (!j.is_object()) {
    Bad(source, where, "expected an attachment object");
    return false;
  }
  out.name = attachmentName;
  const std::string type = Text(j, "type", source, where);
  // An attachment without a type is a rectangle.
  auto t = AttachmentTypes().find(type.empty() ? "rectangle" : type);
  if (t == AttachmentTypes().end()) {
    Bad(source, where + "/type", "unknown attachment type \"" + type + "\"");
    return false;
  }
  out.type = t->second;
  out.sprite = Text(j, "sprite", source, where);
  out.x = Number(j, "x", 0.0f, source, where);
  out.y = Number(j, "y", 0.0f, source, where);
  out.rotation = Number(j, "rotation", 0.0f, source, where);
  out.width = Number(j, "width", 1.0f, source, where);
  out.height = Number(j, "height", 1.0f, source, where);
  out.radius = Number(j, "radius", 0.5f, source, where);
  out.color = ColorField(j, "color", source, where);
  if (auto v = j.find("vertices"); v != j.end()) {
    if (!v->is_array()) {
      Bad(source, where + "/vertices", "expected a list of [x, y]");
    } else {
      // A malformed vertex is logged and left out while the rest are kept, which is why the count
      // is checked only after this loop.
      for (std::size_t i = 0; i < v->size(); ++i) {
        const json& p = (*v)[i];
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
          out.vertices.push_back({p[0].get<float>(), p[1].get<float>()});
        } else {
          Bad(source, where + "/vertices/" + std::to_string(i), "expected [x, y]");
        }
      }
    }
  }
  // Counts the vertices that survived: a polygon listing four, two of them malformed, has 2 left
  // and is refused. Other types may have none.
  if ((out.type == SkeletonAttachment::Type::Polygon || out.type == SkeletonAttachment::Type::BoundingBox) &&
      out.vertices.size() < 3) {
    Bad(source, where, "a polygon needs at least 3 vertices");
    return false;
  }
  return true;
}

// Reads one timeline's keys, sorted by time. The read callback fills in the value and returns
// false to drop the key. lastTime is raised to the latest kept key and is shared by the timelines
// of an animation, so it ends as the time of the last key overall.
template <class Key, class ReadValue>
std::vector<Key> ReadKeys(const json& list, std::string_view source, const std::string& where, float& lastTime, ReadValue read) {
  std::vector<Key> keys;
  if (!list.is_array()) {
    Bad(source, where, "expected a list of keys");
    return keys;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& k = list[i];
    const std::string at = where + "/" + std::to_string(i);
    if (!k.is_object()) {
      Bad(source, at, "expected a key object");
      continue;
    }
    Key key;
    // A missing time is 0, and a negative one is raised to 0.
    key.time = std::max(0.0f, Number(k, "time", 0.0f, source, at));
    // Checked before lastTime is raised, so a dropped key does not lengthen the animation.
    if (!read(k, key, at)) continue;
    lastTime = std::max(lastTime, key.time);
    keys.push_back(std::move(key));
  }
  // Keys may be listed in any order. The sort is stable, so keys with equal times keep their order
  // in the file: times 0.5, 0, 0.5 become 0, then the first 0.5, then the second.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  return keys;
}

// Needs data to hold its bones, slots and events already, because timelines name them and are
// stored with their indices. A timeline for an unknown name is logged and skipped.
void ReadAnimation(const SkeletonData& data, const std::string& animationName, const json& j, AnimationData& out,
                   std::string_view source) {
  const std::string where = "animations/" + animationName;
  out.name = animationName;
  // Passed by reference to every ReadKeys call below, to gather the time of the last key.
  float last = 0.0f;
  if (auto bones = j.find("bones"); bones != j.end() && bones->is_object()) {
    for (auto& [boneName, timelines] : bones->items()) {
      const std::string at = where + "/bones/" + boneName;
      const int bone = data.FindBone(boneName);
      if (bone < 0 || !timelines.is_object()) {
        Bad(source, at, bone < 0 ? "no bone by that name" : "expected an object of timelines");
        continue;
      }
      AnimationData::BoneTimeline t;
      t.bone = bone;
      if (auto r = timelines.find("rotate"); r != timelines.end()) {
        t.rotate = ReadKeys<AnimationData::FloatKey>(*r, source, at + "/rotate", last, [&](const json& k, AnimationData::FloatKey& key, const std::string& w) {
          key.value = Number(k, "angle", 0.0f, source, w);
          key.stepped = Stepped(k, source, w);
          return true;
        });
      }
      // Named, because a lambda may not capture a structured binding before C++20's later fix
      // (clang 14 refuses it).
      const json& boneTimelines = timelines;
      // Shared by translate and scale. The fallback fills in a missing coordinate with the value
      // that changes nothing: a scale key with only x 2 gives (2, 1), a translate key with only x
      // 2 gives (2, 0).
      auto vectorKeys = [&](const char* name, float fallback) {
        std::vector<AnimationData::Vector2Key> keys;
        if (auto v = boneTimelines.find(name); v != boneTimelines.end()) {
          keys = ReadKeys<AnimationData::Vector2Key>(*v, source, at + "/" + name, last, [&](const json& k, AnimationData::Vector2Key& key, const std::string& w) {
            key.value = {Number(k, "x", fallback, source, w), Number(k, "y", fallback, source, w)};
            key.stepped = Stepped(k, source, w);
            return true;
          });
        }
        return keys;
      };
      t.translate = vectorKeys("translate", 0.0f);
      t.scale = vectorKeys("scale", 1.0f);
      out.bones.push_back(std::move(t));
    }
  }
  if (auto slots = j.find("slots"); slots != j.end() && slots->is_object()) {
    for (auto& [slotName, timelines] : slots->items()) {
      const std::string at = where + "/slots/" + slotName;
      const int slot = data.FindSlot(slotName);
      if (slot < 0 || !timelines.is_object()) {
        Bad(source, at, slot < 0 ? "no slot by that name" : "expected an object of timelines");
        continue;
      }
      AnimationData::SlotTimeline t;
      t.slot = slot;
      if (auto a = timelines.find("attachment"); a != timelines.end()) {
        t.attachment = ReadKeys<AnimationData::AttachmentKey>(*a, source, at + "/attachment", last, [&](const json& k, AnimationData::AttachmentKey& key, const std::string& w) {
          // A key without a name is kept with an empty one, which Skeleton::SetAttachment takes as
          // clearing the slot.
          key.name = Text(k, "name", source, w);
          return true;
        });
      }
      if (auto c = timelines.find("color"); c != timelines.end()) {
        t.color = ReadKeys<AnimationData::ColorKey>(*c, source, at + "/color", last, [&](const json& k, AnimationData::ColorKey& key, const std::string& w) {
          key.value = ColorField(k, "color", source, w);
          key.stepped = Stepped(k, source, w);
          return true;
        });
      }
      out.slots.push_back(std::move(t));
    }
  }
  if (auto events = j.find("events"); events != j.end()) {
    out.events = ReadKeys<AnimationData::EventKey>(*events, source, where + "/events", last, [&](const json& k, AnimationData::EventKey& key, const std::string& w) {
      const std::string eventName = Text(k, "name", source, w);
      key.event = data.FindEvent(eventName);
      if (key.event < 0) Bad(source, w, "no event named \"" + eventName + "\"");
      // Drops keys for unknown events, so each stored key has a valid event index.
      return key.event >= 0;
    });
  }
  // The last key's time is the default length; an explicit duration replaces it, longer or
  // shorter. With the last key at 1.2, a duration of 2 gives 2, and one of -1 is logged and leaves
  // 1.2.
  out.duration = last;
  if (j.contains("duration")) {
    const float d = Number(j, "duration", last, source, where);
    if (d < 0.0f) Bad(source, where + "/duration", "negative; the last key's time is used");
    else out.duration = d;
  }
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const json& document, std::string_view source) {
  if (!document.is_object()) {
    Bad(source, "/", "expected an object");
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  // Without a name in the document, the source stands in, so later log messages can still tell
  // which skeleton they mean.
  data->name = document.contains("name") ? Text(document, "name", source, "") : std::string(source);

  if (auto bones = document.find("bones"); bones != document.end() && bones->is_array()) {
    for (std::size_t i = 0; i < bones->size(); ++i) {
      const json& b = (*bones)[i];
      const std::string at = "bones/" + std::to_string(i);
      SkeletonBoneData bone;
      bone.name = b.is_object() ? Text(b, "name", source, at) : std::string();
      // FindBone sees the bones kept so far, so the first of two equal names wins. Skipped entries
      // take no index: if entry 1 is dropped, entry 2 becomes bone 1, though messages still count
      // entries as in the file.
      if (bone.name.empty() || data->FindBone(bone.name) >= 0) {
        Bad(source, at, bone.name.empty() ? "a bone needs a name" : "a second bone named \"" + bone.name + "\"");
        continue;
      }
      const std::string parent = Text(b, "parent", source, at);
      if (!parent.empty()) {
        // The bone itself is not in the list yet, so a parent found here has a smaller index,
        // which the Skeleton constructor relies on. A child listed before its parent becomes a
        // root.
        bone.parent = data->FindBone(parent);
        if (bone.parent < 0) Bad(source, at + "/parent", "no earlier bone named \"" + parent + "\"; it becomes a root");
      }
      bone.x = Number(b, "x", 0.0f, source, at);
      bone.y = Number(b, "y", 0.0f, source, at);
      bone.rotation = Number(b, "rotation", 0.0f, source, at);
      bone.scaleX = Number(b, "scaleX", 1.0f, source, at);
      bone.scaleY = Number(b, "scaleY", 1.0f, source, at);
      bone.length = Number(b, "length", 0.0f, source, at);
      data->bones.push_back(std::move(bone));
    }
  }
  // Past this point bone 0 exists, so slots can fall back to it.
  if (data->bones.empty()) {
    Bad(source, "bones", "no usable bones");
    return nullptr;
  }

  if (auto slots = document.find("slots"); slots != document.end() && slots->is_array()) {
    for (std::size_t i = 0; i < slots->size(); ++i) {
      const json& s = (*slots)[i];
      const std::string at = "slots/" + std::to_string(i);
      SkeletonSlotData slot;
      slot.name = s.is_object() ? Text(s, "name", source, at) : std::string();
      if (slot.name.empty() || data->FindSlot(slot.name) >= 0) {
        Bad(source, at, slot.name.empty() ? "a slot needs a name" : "a second slot named \"" + slot.name + "\"");
        continue;
      }
      const std::string bone = Text(s, "bone", source, at);
      slot.bone = data->FindBone(bone);
      // A slot that names no bone also ends up here, since bones with an empty name are not kept.
      if (slot.bone < 0) {
        Bad(source, at + "/bone", "no bone named \"" + bone + "\"; the slot hangs on the first bone");
        slot.bone = 0;
      }
      slot.color = ColorField(s, "color", source, at);
      slot.attachment = Text(s, "attachment", source, at);
      data->slots.push_back(std::move(slot));
    }
  }

  if (auto skins = document.find("skins"); skins != document.end() && skins->is_object()) {
    for (auto& [skinName, slotsOfSkin] : skins->items()) {
      // The skin is added even if some or all of its attachments turn out unusable; those are
      // dropped one by one.
      SkeletonSkin skin;
      skin.name = skinName;
      if (!slotsOfSkin.is_object()) {
        Bad(source, "skins/" + skinName, "expected an object of slots");
        continue;
      }
      for (auto& [slotName, attachments] : slotsOfSkin.items()) {
        const std::string at = "skins/" + skinName + "/" + slotName;
        const int slot = data->FindSlot(slotName);
        if (slot < 0 || !attachments.is_object()) {
          Bad(source, at, slot < 0 ? "no slot by that name" : "expected an object of attachments");
          continue;
        }
        for (auto& [attachmentName, a] : attachments.items()) {
          SkeletonAttachment attachment;
          if (ReadAttachment(a, attachmentName, attachment, source, at + "/" + attachmentName)) {
            // The key pairs slot index and name, so the same attachment name can mean different
            // things in different slots.
            skin.attachments[{slot, attachmentName}] = std::move(attachment);
          }
        }
      }
      data->skins.push_back(std::move(skin));
    }
  }

  if (auto events = document.find("events"); events != document.end() && events->is_object()) {
    for (auto& [eventName, e] : events->items()) {
      SkeletonEventData ev;
      ev.name = eventName;
      // An event whose value is not an object is still defined, with its default values, so
      // animation keys can refer to it.
      if (e.is_object()) {
        const std::string at = "events/" + eventName;
        // Read as a float and then truncated toward zero: 2.9 gives 2.
        ev.intValue = static_cast<int>(Number(e, "int", 0.0f, source, at));
        ev.floatValue = Number(e, "float", 0.0f, source, at);
        ev.stringValue = Text(e, "string", source, at);
      }
      data->events.push_back(std::move(ev));
    }
  }

  // Comes last, because ReadAnimation looks up bones, slots and events by name in the data built
  // above.
  if (auto animations = document.find("animations"); animations != document.end() && animations->is_object()) {
    for (auto& [animationName, a] : animations->items()) {
      if (!a.is_object()) {
        Bad(source, "animations/" + animationName, "expected an animation object");
        continue;
      }
      AnimationData animation;
      ReadAnimation(*data, animationName, a, animation, source);
      data->animations.push_back(std::move(animation));
    }
  }
  return data;
}

// Keeps loaded data by path for the rest of the run, so later changes to the file are not picked
// up. Failures are not stored: the next call for that path reads the file and logs again.
std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const SkeletonData>> k_loaded;
  if (auto it = k_loaded.find(path); it != k_loaded.end()) return it->second;
  auto text = Files::ReadText(path);
  if (!text) {
    Log::Error("Skeleton file not found: " + path);
    return nullptr;
  }
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value, tested
  // next.
  json document = json::parse(*text, nullptr, false);
  if (document.is_discarded()) {
    Log::Error("Skeleton file is not valid JSON: " + path);
    return nullptr;
  }
  auto data = FromJson(document, path);
  if (data) k_loaded[path] = data;
  return data;
}

// Returns the index, or -1 when there is none. While loading, it searches just the bones added so
// far, which the checks for duplicates and parents depend on.
int SkeletonData::FindBone(std::string_view boneName) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == boneName) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name == slotName) return static_cast<int>(i);
  }
  return -1;
}

const SkeletonSkin* SkeletonData::FindSkin(std::string_view skinName) const {
  for (const auto& s : skins) {
    // Points into the skins list, so it stays valid only while this data is alive and the list is
    // unchanged.
    if (s.name == skinName) return &s;
  }
  return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const auto& a : animations) {
    if (a.name == animationName) return &a;
  }
  return nullptr;
}

int SkeletonData::FindEvent(std::string_view eventName) const {
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].name == eventName) return static_cast<int>(i);
  }
  return -1;
}

// An unknown animation gives 0 with a warning, so a caller that must tell it from an animation of
// zero length should use FindAnimation.
float SkeletonData::AnimationDuration(std::string_view animationName) const {
  if (const auto* a = FindAnimation(animationName)) return a->duration;
  Log::Warning("Skeleton \"" + name + "\" has no animation named \"" + std::string(animationName) + "\"");
  return 0.0f;
}

// Lists bones and slot colours in data order, as Skeleton::ApplyPose matches them by index.
SkeletonPose SkeletonData::SetupPose() const {
  SkeletonPose pose;
  for (const auto& b : bones) pose.bones.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  for (const auto& s : slots) pose.slotColors.push_back(s.color);
  return pose;
}

}  // namespace engine
