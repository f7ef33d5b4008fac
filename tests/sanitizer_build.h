// What the sanitizers of this build change for the tests that run the
// built programs: an address-space limit means nothing where the sanitizer
// reserves most of it, and ThreadSanitizer holds back a signal that a
// handler raises again until the next call it watches.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORAN_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELMORAN_UNDER_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define VELMORAN_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORAN_UNDER_THREAD_SANITIZER 1
#endif
#endif
