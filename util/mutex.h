#pragma once
// The system's one mutual-exclusion primitive and its scoped lock.
//
// SimpleMutex is recursive: the thread that holds it may enter it again and
// it is free once that thread has left as often as it entered. It is entered
// only through Lock (or TryLock, which enters it only when no other thread
// holds it), which lives on the stack for exactly the guarded region and so
// leaves the mutex on every path, exceptions included. A mutex must not be
// held when it is destroyed. Neither type is copyable.
#include <mutex>

#include "util/copy_ptr.h"
#include "util/no_copy.h"

namespace TD::util {

// Holds exactly one critical section.
struct SimpleMutexImp {
    std::recursive_mutex section;
};

class SimpleMutex : NoCopy {
public:
    SimpleMutex() : imp(new SimpleMutexImp) {}

private:
    template <class M>
    friend class Lock;
    template <class M>
    friend class TryLock;

    void lock() { imp->section.lock(); }
    bool try_lock() { return imp->section.try_lock(); }
    void unlock() { imp->section.unlock(); }

    CopyPtr<SimpleMutexImp, UncheckedDeleter<SimpleMutexImp>> imp;
};

class LockBase {};

// Holds `M` from construction to destruction. Locking `M` from a const
// member needs the mutex declared `mutable`.
template <class M>
class Lock : public LockBase, NoCopy {
public:
    explicit Lock(M& m) : mutex(&m) { mutex->lock(); }
    ~Lock() { mutex->unlock(); }

private:
    M* mutex;
};

// Holds `M` from construction to destruction when it was free (or held by
// this thread) at construction; owns() tells which.
template <class M>
class TryLock : public LockBase, NoCopy {
public:
    explicit TryLock(M& m) : mutex(m.try_lock() ? &m : nullptr) {}
    ~TryLock()
    {
        if (mutex)
            mutex->unlock();
    }
    bool owns() const { return mutex != nullptr; }

private:
    M* mutex;
};

} // namespace TD::util
