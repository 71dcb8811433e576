// For the few tests that cannot work under the address checker: it reserves
// terabytes of address space for its shadow memory at start, so a test that
// limits the address space (RLIMIT_AS) to make an allocation fail would
// starve the checker instead. Such a test skips in that build only, saying
// why; everywhere else it runs.
#ifndef TALOMA_SANITIZERS_H
#define TALOMA_SANITIZERS_H

#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#define TALOMA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALOMA_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(TALOMA_ADDRESS_SANITIZER)
#define SKIP_UNDER_ADDRESS_SANITIZER(reason) QSKIP("not under the address checker: " reason)
#else
#define SKIP_UNDER_ADDRESS_SANITIZER(reason) (void)0
#endif

#endif
