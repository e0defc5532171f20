#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Callbacks keyed by their subscriber: adding again under the same key replaces the earlier one,
// removing an absent key does nothing, so both are idempotent. A listener removed while the list
// is being invoked is not called afterwards, and one added is called from the next invoke on.
// The calls go through an Event, which walks its subscribers in place: a skeleton's events fire
// in the frames the hero runs, and a copy of the list each time took memory from the heap.
template <class... Args>
class KeyedListeners {
 public:
  void Add(const void* key, std::function<void(Args...)> fn) {
    Remove(key);
    keys_.push_back({key, calls_.Subscribe(std::move(fn))});
  }
  void Remove(const void* key) {
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
      if (it->key == key) {
        calls_.Unsubscribe(it->id);
        keys_.erase(it);
        return;
      }
    }
  }
  bool Contains(const void* key) const {
    for (const Key& k : keys_) {
      if (k.key == key) return true;
    }
    return false;
  }
  std::size_t size() const { return keys_.size(); }
  void Clear() {
    calls_.Clear();
    keys_.clear();
  }
  void Invoke(Args... args) { calls_.Invoke(args...); }

 private:
  struct Key {
    const void* key;
    typename engine::Event<Args...>::Id id;
  };
  std::vector<Key> keys_;
  engine::Event<Args...> calls_;
};

}  // namespace engine
