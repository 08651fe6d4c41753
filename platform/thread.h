#pragma once
// Our stand-in for the component library's thread class: a system thread
// that is created suspended and runs the virtual Execute once, after Resume.
//
// The constructor hands the object to a system thread, which waits at a
// start gate; Resume opens the gate. WaitFor returns once the thread has
// ended: for a thread never resumed it closes the gate for good, so
// Execute never runs and the wait returns at once. An exception escaping
// Execute ends the thread and is kept as its fatal exception (never
// std::terminate).
//
// System threads are kept for the next object once their object's run has
// ended: work pools make a thread per work item, and a new system thread
// costs a tenth of a millisecond or more on a virtual machine. A thread
// kept this way keeps its thread-local objects. One that ran at lower
// priority, or was made by a thread of another priority than the first
// one kept, ends instead, and an object made on a thread of another
// priority gets a new system thread, which inherits that priority.
//
// A derived class must call WaitFor() first in its own destructor: the base
// destructor runs after the derived members are gone, too late for an
// Execute still using them. The base destructor waits too, as a backstop.
// Resume, WaitFor, set_priority and the destructor belong to the owner's
// thread; none may be called from inside Execute.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>

namespace TD::platform {

enum class ThreadPriority {
    normal,
    lower, // one step below normal
};

class TThread {
public:
    // Throws std::system_error when the system thread cannot be made.
    TThread();
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Lets the thread run Execute. Later calls, and calls after WaitFor,
    // do nothing.
    void Resume();

    // Returns once the thread has ended; a thread never resumed ends
    // without running Execute. Safe to call more than once.
    void WaitFor();

    // Takes effect when called before Resume; the thread applies it to
    // itself before Execute.
    void set_priority(ThreadPriority p);

    // Starts system threads until `count` (at most the number kept) wait
    // idle among the kept ones of the caller's priority, so that objects
    // made later start without making one; fewer when the system refuses
    // one. For a program that will run pools, as it starts.
    static void keep_ready(std::size_t count);

    // The exception that escaped Execute, or null. Read after WaitFor.
    std::exception_ptr fatal_exception() const { return fatal; }

protected:
    virtual void Execute() = 0;

private:
    enum class Gate { closed, resumed, cancelled };

    // The system thread that runs an object (defined in the source).
    struct Worker;
    friend struct Worker;

    // Runs Execute once the gate allows; returns whether it lowered the
    // priority of the thread it ran on.
    bool body();

    std::mutex gate_mutex;
    std::condition_variable gate_changed; // gate and `ended`
    Gate gate = Gate::closed;
    ThreadPriority priority = ThreadPriority::normal;
    std::exception_ptr fatal;
    bool ended = false; // under gate_mutex: the system thread is done with this object
};

} // namespace TD::platform
