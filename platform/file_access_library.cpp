#include "platform/file_access_library.h"

#include <dlfcn.h>

namespace TD::platform {

namespace {
template <class F>
F lookup(void* module, const char* name)
{
    return module ? reinterpret_cast<F>(::dlsym(module, name)) : nullptr;
}
}

FileAccessLibrary::FileAccessLibrary(const char* name)
    : module(::dlopen(name, RTLD_NOW | RTLD_LOCAL))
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
