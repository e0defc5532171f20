#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Multicast callback. Subscribing during an invoke takes effect from the next invoke;
// unsubscribing during an invoke stops the call if it has not happened yet. An invoke walks the
// subscribers in place (events fire every frame, so it copies no list): while one is under way,
// the subscribers that leave are only marked, and taken out when the outermost invoke ends. An
// event that goes during its own invoke makes no further calls.
template <class... Args>
class Event {
 public:
  using Id = std::uint64_t;

  Event() = default;
  Event(const Event& other) : entries_(other.entries_), nextId_(other.nextId_) {}
  Event& operator=(const Event& other) {
    if (this != &other) {
      entries_ = other.entries_;
      nextId_ = other.nextId_;
    }
    return *this;
  }
  Event(Event&& other) noexcept : entries_(std::move(other.entries_)), nextId_(other.nextId_) {}
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      entries_ = std::move(other.entries_);
      nextId_ = other.nextId_;
    }
    return *this;
  }
  ~Event() {
    if (gone_) *gone_ = true;
  }

  Id Subscribe(std::function<void(Args...)> fn) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), true});
    entries_.push_back(entry);
    return entry->id;
  }
  void Unsubscribe(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id && (*it)->live) {
        (*it)->live = false;
        if (invoking_ > 0) {
          erasePending_ = true;
        } else {
          entries_.erase(it);
        }
        return;
      }
    }
  }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    if (invoking_ > 0) {
      erasePending_ = true;
    } else {
      entries_.clear();
    }
  }
  void Invoke(Args... args) {
    // Those subscribed from here on wait for the next invoke.
    const std::size_t count = entries_.size();
    bool gone = false;
    Invoking invoking(*this, gone);
    for (std::size_t i = 0; i < count; ++i) {
      // Held for the call: the callable stays whatever the call does to the event.
      const std::shared_ptr<Entry> e = entries_[i];
      if (e->live) e->fn(args...);
      if (gone) return;
    }
  }
  std::size_t size() const {
    std::size_t live = 0;
    for (const auto& e : entries_) live += e->live ? 1 : 0;
    return live;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    Id id;
    std::function<void(Args...)> fn;
    bool live;
  };
  // One invoke under way: counts the depth, tells an outer invoke that the event went, and
  // takes out the marked subscribers when the outermost one ends.
  class Invoking {
   public:
    Invoking(Event& event, bool& gone) : event_(event), gone_(gone), outer_(event.gone_) {
      event.gone_ = &gone;
      ++event.invoking_;
    }
    ~Invoking() {
      if (gone_) {
        if (outer_) *outer_ = true;
        return;
      }
      event_.gone_ = outer_;
      if (--event_.invoking_ == 0 && event_.erasePending_) {
        event_.erasePending_ = false;
        std::erase_if(event_.entries_, [](const std::shared_ptr<Entry>& e) { return !e->live; });
      }
    }
    Invoking(const Invoking&) = delete;
    Invoking& operator=(const Invoking&) = delete;

   private:
    Event& event_;
    bool& gone_;
    bool* outer_;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 1;
  int invoking_ = 0;
  bool erasePending_ = false;
  bool* gone_ = nullptr;  // the innermost invoke's flag, told when the event goes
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
