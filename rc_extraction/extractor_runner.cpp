/*
 * Starts the extractor through platform::Process and turns each timer poll into a Watch for the
 * window. start records the configuration path, and watch uses it, once the end is seen, to find
 * and read the log.
 */
#include "rc_extraction/extractor_runner.h"

#include <filesystem>

#include "rc_extraction/extraction_rules.h"

namespace TD::Lithoscan {

ExtractorRunner::StartResult ExtractorRunner::start(const std::string& executable, const std::string& config_name,
                                                    std::string* message)
{
    // Cleared first, so a refusal leaves the message empty.
    if (message)
        message->clear();
    // The Start button follows the timer, so a click can come while an
    // extractor runs: its watch must not be lost.
    if (running())
        return StartResult::refused;
    if (!process_.start(extraction_command(executable, config_name), extraction_working_folder(config_name))) {
        if (message)
            *message = "Cannot start " + executable;
        return StartResult::failed;
    }
    // Set only after a successful start, so a failure keeps the previous run's path.
    config_at_start_ = config_name;
    return StartResult::started;
}

ExtractorRunner::Watch ExtractorRunner::watch()
{
    Watch w;
    if (!running())
        return w;
    if (!process_.poll()) {
        w.state = WatchState::running;
        return w;
    }
    w.log_name = extraction_log_name(config_at_start_);
    std::error_code ec;
    // The error_code overload turns an inaccessible path into false instead of an exception.
    if (!std::filesystem::is_regular_file(w.log_name, ec)) {
        w.state = WatchState::log_missing;
        w.message = missing_log_message;
        return w;
    }
    if (auto text = read_text_file(w.log_name)) {
        w.state = WatchState::log_loaded;
        w.log_text = std::move(*text);
    } else {
        w.state = WatchState::log_unreadable;
    }
    return w;
}

} // namespace TD::Lithoscan
