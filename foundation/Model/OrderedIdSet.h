#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

// A set of enumeration values (skins, achievements) that remembers the order in which its
// members were added: the save writes them in that order, so a document reads back the same.
class OrderedIdSet {
 public:
  OrderedIdSet() = default;
  OrderedIdSet(std::initializer_list<int> ids) {
    for (int id : ids) Add(id);
  }

  // False when the id is already a member (the set is left unchanged).
  bool Add(int id) {
    if (Contains(id)) return false;
    members.push_back(id);
    return true;
  }
  bool Contains(int id) const { return std::find(members.begin(), members.end(), id) != members.end(); }
  void Clear() { members.clear(); }
  int Count() const { return static_cast<int>(members.size()); }
  bool Empty() const { return members.empty(); }

  // Members in the order they were added.
  const std::vector<int>& Values() const { return members; }
  std::vector<int>::const_iterator begin() const { return members.begin(); }
  std::vector<int>::const_iterator end() const { return members.end(); }

  bool operator==(const OrderedIdSet&) const = default;

 private:
  std::vector<int> members;
};
