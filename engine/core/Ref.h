#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

// Reached only through a bug: a handle used with "->" or "*" after its target was destroyed.
// Logs and stops at once rather than reading through a null or dangling pointer.
[[noreturn]] void DeadRefAccess(const char* typeName);

// A weak handle to a game object, a component or an interface a component implements.
// A destroyed target reads as none; nothing is ever called through a dead handle.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: lets "ref = nullptr" read naturally
  // The owner is the engine object whose lifetime decides the handle's; target may be an interface of it.
  Ref(const Object* owner, T* target) : token_(owner && target ? owner->token() : nullptr), target_(target) {}
  template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>
  Ref(U* object) : Ref(object, object) {}  // NOLINT: implicit like a pointer
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : token_(other.token()), target_(other.rawTarget()) {}  // NOLINT

  T* get() const { return token_ && token_->object ? target_ : nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  void reset() { token_.reset(); target_ = nullptr; }
  const std::shared_ptr<ObjectToken>& token() const { return token_; }
  T* rawTarget() const { return target_; }

 private:
  T* checked() const {
    T* target = get();
    if (!target) [[unlikely]] DeadRefAccess(typeid(T).name());
    return target;
  }

  std::shared_ptr<ObjectToken> token_;
  T* target_ = nullptr;
};

}  // namespace engine
