#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

// dynamic_cast with its answers remembered. Whether an object of a given most-derived type is a
// T, and where the T sits inside it, is the same for every object of that type, so each pair is
// worked out once and then looked up: the per-frame searches for components and systems ask the
// same few questions thousands of times a frame, and a real cast compares type names.
class DynamicCastCache {
 public:
  template <class T, class Base>
  static T* Cast(Base* object) {
    if (!object) return nullptr;
    const std::type_info* type = &typeid(*object);
    Answer* answers = table<T>();
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (k_Slots - 1);
    for (std::size_t probe = 0; probe < k_Slots; ++probe, slot = (slot + 1) & (k_Slots - 1)) {
      Answer& answer = answers[slot];
      if (answer.type == type) {
        if (!answer.isA) return nullptr;
        const auto offset = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(answer.offset));
        return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(object) + offset);
      }
      if (!answer.type) {
        T* typed = dynamic_cast<T*>(object);
        answer.type = type;
        answer.isA = typed != nullptr;
        const std::uintptr_t at = typed ? reinterpret_cast<std::uintptr_t>(typed) : reinterpret_cast<std::uintptr_t>(object);
        answer.offset = static_cast<std::int32_t>(static_cast<std::intptr_t>(at - reinterpret_cast<std::uintptr_t>(object)));
        return typed;
      }
    }
    // More types asked about than the table holds: the cast itself.
    return dynamic_cast<T*>(object);
  }

 private:
  static constexpr std::size_t k_Slots = 64;
  struct Answer {
    const std::type_info* type;
    std::int32_t offset;  // from the object's address to its T, when it is one
    bool isA;
  };
  // One table per asked-for type and thread, zero-filled, never freed (it holds no resources).
  template <class T>
  static Answer* table() {
    static thread_local Answer answers[k_Slots];
    return answers;
  }
};

}  // namespace engine
