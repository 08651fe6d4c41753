#include "platform/file_access_library.h"

#include <dlfcn.h>
#include <string>

#include "platform/program_path.h"

namespace TD::platform {

namespace {
// The run path of the executable finds the library beside it. Under a
// sanitizer the loader call comes from the sanitizer's runtime, which has no
// such run path, so the folder of the executable is tried explicitly too.
void* open_library(const char* name)
{
    if (void* module = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))
        return module;
    const auto exe = executable_path();
    if (exe.empty() || std::string(name).find('/') != std::string::npos)
        return nullptr;
    auto beside = (exe.parent_path() / name).string();
    return ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <class F>
F lookup(void* module, const char* name)
{
    return module ? reinterpret_cast<F>(::dlsym(module, name)) : nullptr;
}
}

FileAccessLibrary::FileAccessLibrary(const char* name)
    : module(open_library(name))
{
    td_seek = lookup<TdSeek>(module, "td_seek");
    td_read = lookup<TdRead>(module, "td_read");
    td_write = lookup<TdWrite>(module, "td_write");
    td_open = lookup<TdOpen>(module, "td_open");
    td_close = lookup<TdClose>(module, "td_close");
    td_commit = lookup<TdCommit>(module, "td_commit");
}

FileAccessLibrary::~FileAccessLibrary()
{
    if (module)
        ::dlclose(module);
}

} // namespace TD::platform
