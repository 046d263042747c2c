#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace parapet {

// The untyped part of a handle; reflection resolves references through it.
class RefBase {
public:
    constexpr RefBase() = default;
    explicit RefBase(const Object* o)
        : slot(o ? o->HandleSlot() : 0), generation(o ? o->HandleGeneration() : 0) {}

    Object* GetObject() const { return Object::FromHandle(slot, generation); }
    void SetObject(const Object* o) { *this = RefBase(o); }
    bool IsSet() const { return slot != 0; }
    bool operator==(const RefBase& o) const = default;

private:
    uint32_t slot = 0;
    uint32_t generation = 0;
};

// A handle to an object that may be destroyed: it reads as empty once its object is gone.
// Keep these, never raw pointers, across frames.
template <class T>
class Ref : public RefBase {
public:
    constexpr Ref() = default;
    Ref(std::nullptr_t) {}                     // NOLINT
    Ref(const T* o) : RefBase(AsObject(o)) {}  // NOLINT: handles read like references

    T* Get() const { return static_cast<T*>(Downcast(GetObject())); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return RefBase::operator==(o); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    // Interfaces are not Objects: a Ref to one keeps the component that implements it.
    static const Object* AsObject(const T* o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return o;
        else
            return dynamic_cast<const Object*>(o);
    }
    static void* Downcast(Object* o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return o ? dynamic_cast<T*>(o) : nullptr;
    }
};

}  // namespace parapet
