#pragma once
// The background load of one layout file: a thread of its own, at lower
// priority, that builds the loaded file, runs its reader and records the
// outcome and the time taken. Nothing is sent to the GUI and a load cannot
// be cancelled; the GUI polls.
//
// Sharing with the GUI thread: the thread writes the file, the result, the
// error text and the duration before it publishes `done` (release); the GUI
// reads them only after it has seen `done` (acquire). `progress` may run at
// any time: it reads the file under `file_mutex`, which the thread also
// holds while it installs the file and while it takes a failed one out
// again, so a query sees no file or a whole one and never one being
// destroyed (a failed layout is destroyed outside the lock, after it has
// become unreachable).
//
// The object outlives its thread; it is held through a shared pointer by
// every copy of its file's project record. Destroying it waits for a load
// that is still running.
#include <atomic>
#include <string>

#include "model/gds_file.h"
#include "platform/thread.h"
#include "util/copy_ptr.h"
#include "util/mutex.h"
#include "util/shared_ptr.h"

namespace TD::Lithoscan {

using GdsFilePtr = util::SharedPtr<GdsFile, util::UncheckedDeleter<GdsFile>>;

class GdsLoad : public platform::TThread {
public:
    // Builds the thread suspended with nothing loaded, lowers its priority
    // one step below normal and starts it. Throws std::system_error when
    // no thread can be made.
    explicit GdsLoad(const std::string& path);
    ~GdsLoad() override;

    const std::string& file_path() const { return path; }

    // The loaded file's progress while it exists (1.0 before its reader has
    // opened the file and after the read), else 0. Any thread.
    double progress() const;

    // True once the thread has finished, successfully or not.
    bool is_done() const { return done.load(std::memory_order_acquire); }

    // Before `done`: the clock tick (milliseconds since program start) at
    // which the load began; afterwards the load's duration in seconds.
    double elapsed_value() const { return elapsed.load(std::memory_order_acquire); }

    // The reader's success flag; false until done.
    bool succeeded() const { return is_done() && result; }

    // The loaded file once done (null before, and after a failure by an
    // error, when the partial layout has been released).
    GdsFile* gds_file() const { return is_done() ? file.get() : nullptr; }

    // The text of the error that failed the load ("" when none); once done.
    std::string error() const { return is_done() ? error_text : std::string(); }

protected:
    void Execute() override;

private:
    GdsFilePtr file;
    std::string path;
    std::atomic<bool> done{false};
    std::atomic<double> elapsed{0.0};
    bool result = false;
    std::string error_text;
    mutable util::SimpleMutex file_mutex;
};

using GdsLoadPtr = util::SharedPtr<GdsLoad, util::UncheckedDeleter<GdsLoad>>;

} // namespace TD::Lithoscan
