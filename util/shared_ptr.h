#pragma once
// Reference-counted owning pointer: one shared record (object pointer,
// plain count) per owned object.
//
// Built from a raw pointer (a null one included) it makes a record with
// count 1; copies point at the same record and add 1; the last holder to go
// runs the deleter on the object (when not null) and frees the record. A
// default-built SharedPtr holds no record: get() is null, use_count() 0.
// release() takes the object out of the record for every holder at once.
//
// The count is a plain int, not atomic: all holders of one record must be
// copied and dropped on one thread at a time. Deleters are stateless
// callables taking T* (CheckedDeleter, UncheckedDeleter or the owner's own).
#include <cstddef>
#include <utility>

#include "util/copy_ptr.h"

namespace TD::util {

template <class T, class Deleter = CheckedDeleter<T>>
class SharedPtr {
public:
    struct SharedImp {
        T* object;
        int count;
    };

    SharedPtr() noexcept = default;
    // Takes ownership of `p`, which may be null. Should the record itself
    // fail to allocate, `p` is deleted before the error propagates.
    explicit SharedPtr(T* p) : record(make_record(p)) {}
    SharedPtr(std::nullptr_t) : record(make_record(nullptr)) {}

    SharedPtr(const SharedPtr& other) noexcept : record(other.record)
    {
        if (record)
            ++record->count;
    }
    SharedPtr(SharedPtr&& other) noexcept : record(std::exchange(other.record, nullptr)) {}

    // Copy and swap: assigning a holder of the same record (or itself)
    // leaves the count unchanged.
    SharedPtr& operator=(const SharedPtr& other) noexcept
    {
        SharedPtr(other).swap(*this);
        return *this;
    }
    SharedPtr& operator=(SharedPtr&& other) noexcept
    {
        SharedPtr(std::move(other)).swap(*this);
        return *this;
    }

    ~SharedPtr() { drop(); }

    T* get() const noexcept { return record ? record->object : nullptr; }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    // Holders sharing this record, 0 when there is none.
    int use_count() const noexcept { return record ? record->count : 0; }

    // Lets go of the current record (deleting its object when this was the
    // last holder) and owns `p` in a new record.
    void reset(T* p = nullptr) { SharedPtr(p).swap(*this); }

    // Takes the object out of the shared record and hands it to the caller;
    // every holder of the record then gets null. The count is unchanged.
    T* release() noexcept
    {
        if (!record)
            return nullptr;
        return std::exchange(record->object, nullptr);
    }

    void swap(SharedPtr& other) noexcept { std::swap(record, other.record); }

private:
    static SharedImp* make_record(T* p)
    {
        try {
            return new SharedImp{p, 1};
        } catch (...) {
            if (p)
                Deleter()(p);
            throw;
        }
    }

    void drop() noexcept
    {
        if (record && --record->count == 0)
            free_record(std::exchange(record, nullptr));
    }

    // Out of line: the compiler cannot follow the count across holders and
    // would otherwise warn of a use after free on every later holder.
    [[gnu::noinline]] static void free_record(SharedImp* r) noexcept
    {
        if (r->object)
            Deleter()(r->object);
        delete r;
    }

    SharedImp* record = nullptr;
};

} // namespace TD::util
