#pragma once

#include <cstddef>

namespace engine {

// A small number for each type asked about, handed out in the order they are first asked for:
// per-type tables become plain arrays, where a hash of the type's name cost a lookup per search.
class TypeSlot {
 public:
  template <class T>
  static std::size_t Of() {
    static const std::size_t slot = next();
    return slot;
  }

 private:
  static std::size_t next();
};

}  // namespace engine
