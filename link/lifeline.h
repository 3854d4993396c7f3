#pragma once
// Knowing whether an object that someone else owns still exists.
//
// The engine's objects meet on one thread but end at times it does not
// choose: a window closes (and destroys its messenger) while a command waits,
// or a handler run inside a wait destroys the manager that is waiting. An
// object that others may outlive holds a Lifeline; whoever keeps a pointer to
// it keeps a Watched pointer (or a watch() taken before a wait), which reads
// as null once the object is gone.
#include <memory>

namespace wuq {

class Lifeline {
 public:
  Lifeline() : token_(std::make_shared<char>()) {}
  // A copy belongs to another object, which has a life of its own.
  Lifeline(const Lifeline&) : Lifeline() {}
  Lifeline& operator=(const Lifeline&) { return *this; }

  // Expires when the object holding this lifeline is destroyed.
  std::weak_ptr<const void> watch() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

// A pointer to an object owned elsewhere that holds a Lifeline reachable as
// `lifeline()`. get() is null once the object has been destroyed.
template <class T>
class Watched {
 public:
  Watched() = default;
  explicit Watched(T* object) : object_(object), life_(object ? object->lifeline().watch() : std::weak_ptr<const void>()) {}

  T* get() const { return life_.expired() ? nullptr : object_; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace wuq
