#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Multicast callback. Subscribing during an invoke takes effect from the next invoke;
// unsubscribing during an invoke stops the call if it has not happened yet.
template <class... Args>
class Event {
 public:
  using Id = std::uint64_t;

  Id Subscribe(std::function<void(Args...)> fn) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), true});
    entries_.push_back(entry);
    return entry->id;
  }
  void Unsubscribe(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->live = false;
        entries_.erase(it);
        return;
      }
    }
  }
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
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    Id id;
    std::function<void(Args...)> fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 1;
};

// Unsubscribes when it goes, so a component cannot be called after it is destroyed.
class Subscription {
 public:
  Subscription() = default;
  template <class... Args>
  Subscription(Event<Args...>& event, std::function<void(Args...)> fn) {
    auto id = event.Subscribe(std::move(fn));
    undo_ = [&event, id] { event.Unsubscribe(id); };
  }
  Subscription(Subscription&& other) noexcept : undo_(std::exchange(other.undo_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      undo_ = std::exchange(other.undo_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (undo_) std::exchange(undo_, nullptr)();
  }
  // For events that may die first (they must be told before): forget without unsubscribing.
  void Release() { undo_ = nullptr; }

 private:
  std::function<void()> undo_;
};

}  // namespace engine
