#pragma once
// Set in a build under AddressSanitizer or ThreadSanitizer: their runtimes
// reserve far more address space than any limit a test sets, so tests of
// running out of memory under such a limit cannot run there. gcc names the
// sanitizer with __SANITIZE_*__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LITHOSCAN_SANITIZER_RUNTIME 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LITHOSCAN_SANITIZER_RUNTIME 1
#endif
#endif
