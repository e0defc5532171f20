#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

// The elements of a source whose key has not been seen before, produced lazily: each walk
// starts with a fresh set of seen keys, so walking twice (or from two threads) gives the same
// elements; stopping early leaves the rest of the source unread. The first element of each key
// wins and the source order is kept.
template <std::ranges::view Source, class KeyFunction>
class DistinctBySequence {
 public:
  using Element = std::ranges::range_value_t<Source>;
  using Key = std::remove_cvref_t<std::invoke_result_t<KeyFunction&, const Element&>>;

  class Iterator {
   public:
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;

    Iterator() = default;
    Iterator(const DistinctBySequence* owner, std::ranges::iterator_t<Source> at)
        : owner_(owner), at_(std::move(at)), seen_(std::make_shared<std::unordered_set<Key>>()) {
      skipSeen();
    }
    const Element& operator*() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      skipSeen();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return at_ == std::ranges::end(owner_->source_); }

   private:
    void skipSeen() {
      while (at_ != std::ranges::end(owner_->source_) && !seen_->insert(std::invoke(owner_->keyOf_, *at_)).second) ++at_;
    }
    const DistinctBySequence* owner_ = nullptr;
    std::ranges::iterator_t<Source> at_{};
    std::shared_ptr<std::unordered_set<Key>> seen_;
  };

  DistinctBySequence(Source source, KeyFunction keyOf) : source_(std::move(source)), keyOf_(std::move(keyOf)) {}

  Iterator begin() const { return Iterator(this, std::ranges::begin(source_)); }
  std::default_sentinel_t end() const { return {}; }

  // The whole walk at once, for callers that keep the result.
  std::vector<Element> ToList() const {
    std::vector<Element> all;
    for (const Element& element : *this) all.push_back(element);
    return all;
  }
  operator std::vector<Element>() const { return ToList(); }

 private:
  mutable Source source_;
  KeyFunction keyOf_;
};
