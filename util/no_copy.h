#pragma once
// Base class without state that makes its derived class non-copyable and
// non-assignable (and, as a consequence, non-movable). Derive privately or
// publicly; it adds nothing to the object's size under the empty-base rule.

namespace TD::util {

class NoCopy {
public:
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;

protected:
    NoCopy() = default;
    ~NoCopy() = default;
};

} // namespace TD::util
