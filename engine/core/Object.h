#pragma once

#include <memory>

namespace engine {

class Object;

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectToken {
  Object* object = nullptr;
};

// Base of game objects and components: carries the liveness token that handles test.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->object = nullptr; }

  const std::shared_ptr<ObjectToken>& token() const { return token_; }

 protected:
  Object() : token_(std::make_shared<ObjectToken>(ObjectToken{this})) {}

 private:
  std::shared_ptr<ObjectToken> token_;
};

}  // namespace engine
