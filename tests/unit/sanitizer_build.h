#pragma once
// QF_UNDER_ASAN is defined when this file is compiled with AddressSanitizer
// (GCC says so with a macro, clang through __has_feature).

#if defined(__SANITIZE_ADDRESS__)
#define QF_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QF_UNDER_ASAN 1
#endif
#endif
