/*
 * Maps operation names to type-erased calls on a component. Add wraps a member function of T in a
 * lambda that casts the component to T and converts the event's value to the parameter type; Find
 * then serves callers that do not know T. The cast is unchecked, so a call must be given a
 * component that really is a T.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/SceneEventValue.h"

namespace engine {

class Component;

// The operations of one component type that authored scene events may call, by name.
class OperationTableBase {
 public:
  using Call = std::function<void(Component&, const SceneEventValue&)>;
  const Call* Find(std::string_view name) const {
    auto it = calls_.find(std::string(name));
    return it == calls_.end() ? nullptr : &it->second;
  }
  bool empty() const { return calls_.empty(); }

 protected:
  std::map<std::string, Call> calls_;
};

template <class T>
class OperationTable : public OperationTableBase {
 public:
  void Add(const std::string& name, void (T::*fn)()) {
    calls_[name] = [fn](Component& c, const SceneEventValue&) { (static_cast<T&>(c).*fn)(); };
  }
  template <class A>
  void Add(const std::string& name, void (T::*fn)(A)) {
    using Plain = std::remove_cvref_t<A>;
    calls_[name] = [fn](Component& c, const SceneEventValue& v) { (static_cast<T&>(c).*fn)(convert<Plain>(v)); };
  }

 private:
  template <class A>
  static A convert(const SceneEventValue& v) {
    // A must be one of the value's own alternatives, or this does not compile.
    if (const A* exact = std::get_if<A>(&v)) return *exact;
    // Numbers and bools convert among themselves: a float 2.7 reaches an int parameter as 2. Text
    // given to an int parameter falls through to 0.
    if constexpr (std::is_arithmetic_v<A>) {
      if (const bool* b = std::get_if<bool>(&v)) return static_cast<A>(*b);
      if (const int* i = std::get_if<int>(&v)) return static_cast<A>(*i);
      if (const float* f = std::get_if<float>(&v)) return static_cast<A>(*f);
    }
    return A{};
  }
};

}  // namespace engine
