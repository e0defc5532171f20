#pragma once

namespace engine {

// What every UI event carries. A handler that has dealt with the event marks it used.
class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

}  // namespace engine
