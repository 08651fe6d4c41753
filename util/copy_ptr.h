#pragma once
// Single-owner pointer with value semantics, and the two stateless deleters
// shared by the owning pointers of util/.
//
// CopyPtr<T, D> owns one T (or nothing: the empty value is null). Copying a
// CopyPtr copies the pointee with T's copy constructor, so two CopyPtrs never
// share an object; a null CopyPtr copies to null. Copying a polymorphic
// pointee copies only its T part. Types that are never copied (a mutex
// holder) may still be held: the copy operations are only compiled when used.
// The deleter runs once on the owned pointer when it is replaced or the
// CopyPtr goes away; it is not called for null.
#include <cstddef>
#include <utility>

namespace TD::util {

// Deletes with plain `delete`, refusing at compile time a type that is
// incomplete where the deleter is instantiated (deleting an incomplete type
// would skip its destructor).
template <class T>
struct CheckedDeleter {
    void operator()(T* p) const
    {
        static_assert(sizeof(T) > 0, "CheckedDeleter needs a complete type");
        delete p;
    }
};

// Deletes with plain `delete` and no compile-time test; for holders whose
// pointee is complete wherever the holder is destroyed.
template <class T>
struct UncheckedDeleter {
    void operator()(T* p) const { delete p; }
};

template <class T, class Deleter = CheckedDeleter<T>>
class CopyPtr {
public:
    CopyPtr() noexcept = default;
    // Takes ownership of `p` (which may be null).
    explicit CopyPtr(T* p) noexcept : object(p) {}
    CopyPtr(std::nullptr_t) noexcept {}

    CopyPtr(const CopyPtr& other) : object(other.object ? new T(*other.object) : nullptr) {}
    CopyPtr(CopyPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}

    // Copy and swap: the old pointee is deleted after the new one exists.
    CopyPtr& operator=(const CopyPtr& other)
    {
        CopyPtr(other).swap(*this);
        return *this;
    }
    CopyPtr& operator=(CopyPtr&& other) noexcept
    {
        CopyPtr(std::move(other)).swap(*this);
        return *this;
    }

    ~CopyPtr()
    {
        if (object)
            Deleter()(object);
    }

    T* get() const noexcept { return object; }
    T* operator->() const noexcept { return object; }
    T& operator*() const noexcept { return *object; }
    explicit operator bool() const noexcept { return object != nullptr; }

    // Deletes the current pointee and owns `p` instead.
    void reset(T* p = nullptr) noexcept { CopyPtr(p).swap(*this); }
    // Gives up ownership without deleting; the CopyPtr becomes null.
    T* release() noexcept { return std::exchange(object, nullptr); }
    void swap(CopyPtr& other) noexcept { std::swap(object, other.object); }

private:
    T* object = nullptr;
};

} // namespace TD::util
