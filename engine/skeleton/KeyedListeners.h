#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Callbacks keyed by their subscriber: adding again under the same key replaces the earlier one,
// removing an absent key does nothing, so both are idempotent. A listener removed while the list
// is being invoked is not called afterwards.
template <class... Args>
class KeyedListeners {
 public:
  void Add(const void* key, std::function<void(Args...)> fn) {
    Remove(key);
    entries_.push_back(std::make_shared<Entry>(Entry{key, std::move(fn), true}));
  }
  void Remove(const void* key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->key == key) {
        (*it)->live = false;
        entries_.erase(it);
        return;
      }
    }
  }
  bool Contains(const void* key) const {
    for (const auto& e : entries_) {
      if (e->key == key) return true;
    }
    return false;
  }
  std::size_t size() const { return entries_.size(); }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  void Invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (e->live) e->fn(args...);
    }
  }

 private:
  struct Entry {
    const void* key;
    std::function<void(Args...)> fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
