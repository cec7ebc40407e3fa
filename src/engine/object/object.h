#pragma once
// Object: the common base of GameObject and Component (and assets' handles).
// Ref<T>: a weak reference that reads as absent after destruction.
#include <cstddef>
#include <string>

#include "engine/object/handle.h"

namespace engine {

class Object {
public:
    Object() : id_(HandleTable::Register(this)) {}
    virtual ~Object() { HandleTable::Unregister(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Destroy() was called; the object still exists until the end of the frame.
    bool IsDestroying() const { return destroying_; }

protected:
    friend class Runtime;
    bool destroying_ = false;

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace engine
