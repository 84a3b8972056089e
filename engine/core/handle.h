// Object identity and handles.
//
// Every scene object and component derives from Object. A Handle<T> is the
// reference to keep across frames: it reads as null once its object has been
// destroyed (at the end of the frame in which Destroy was asked), so code that
// keeps a reference to something the scene may remove never dangles. Statics
// such as a manager's `instance` are handles for the same reason.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class Object {
public:
    Object() = default;
    // A copy is a new object with an identity of its own.
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    const std::shared_ptr<const int>& lifeToken() const { return life_; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object), life_(object ? object->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const int> life_;
};

}  // namespace engine
