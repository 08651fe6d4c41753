#include "project/gds_load.h"

#include <utility>

#include "util/clock.h"
#include "util/exception_message.h"

namespace TD::Lithoscan {

GdsLoad::GdsLoad(const std::string& path_) : path(path_)
{
    set_priority(platform::ThreadPriority::lower);
    Resume();
}

GdsLoad::~GdsLoad()
{
    // Execute uses the members: it must end before they go.
    WaitFor();
}

double GdsLoad::progress() const
{
    util::Lock<util::SimpleMutex> lock(file_mutex);
    return file ? static_cast<double>(file->progress()) : 0.0;
}

void GdsLoad::Execute()
{
    const double start = static_cast<double>(util::clock());
    elapsed.store(start, std::memory_order_release);
    try {
        GdsFilePtr made(new GdsFile(path));
        {
            util::Lock<util::SimpleMutex> lock(file_mutex);
            file.swap(made);
        }
        file->read();
        result = file->read_ok;
    } catch (...) {
        result = false;
        error_text.clear();
        util::append_exception_message(error_text);
        GdsFilePtr failed;
        {
            util::Lock<util::SimpleMutex> lock(file_mutex);
            failed.swap(file);
        }
        // `failed` destroys the partial layout here, where no progress
        // query can reach it any more.
    }
    elapsed.store((static_cast<double>(util::clock()) - start) * 0.001, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
}

} // namespace TD::Lithoscan
