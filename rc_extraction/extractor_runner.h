#pragma once
// The outside RC extractor as the Extraction window runs it: started with
// [executable, configuration path] in the configuration's folder, never
// through a shell; watched by polling on the window's timer; reaped the
// moment its end is seen, before anything is shown; its log then read from
// beside the configuration it was started with.
//
// The extractor outlives the runner and the window: destroying a runner
// that still watches one leaves it running (it is reaped in the
// background). The exit code is not looked at: a failed run that wrote a
// log looks like a successful one.
#include <string>

#include "platform/process.h"

namespace TD::Lithoscan {

class ExtractorRunner {
public:
    enum class StartResult {
        started,
        refused, // an extractor already runs; it is kept and watched on
        failed,  // the program could not be started
    };

    // Starts the extractor. `message` (when given) receives
    // "Cannot start " + `executable` on failure and is cleared otherwise.
    StartResult start(const std::string& executable, const std::string& config_name, std::string* message = nullptr);

    // True from a successful start until a `watch` sees the end.
    bool running() const { return process_.running(); }

    enum class WatchState {
        idle,          // nothing was running
        running,       // still running
        log_loaded,    // ended; `log_text` holds its log
        log_missing,   // ended without a log; `message` says so
        log_unreadable // ended; the log exists but could not be read (no message)
    };

    struct Watch {
        WatchState state = WatchState::idle;
        std::string log_name; // set once the end was seen
        std::string log_text;
        std::string message;
    };

    // One tick of the window's timer: asks without blocking whether the
    // extractor has ended. When it has, it is reaped and `running` is false
    // before the result (and so before any box) reaches the caller.
    Watch watch();

private:
    platform::Process process_;
    // The configuration the running extractor was started with: its log is
    // looked for there, whatever the window shows by then.
    std::string config_at_start_;
};

} // namespace TD::Lithoscan
