// Export macro of libbasekit.so: the library is built with hidden visibility and
// only what carries BASEKIT_API is visible to its users.
#pragma once

#if defined(BASEKIT_BUILDING)
#define BASEKIT_API __attribute__((visibility("default")))
#else
#define BASEKIT_API
#endif

#if defined(__GNUC__)
#define BASEKIT_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define BASEKIT_PRINTF(fmt, args)
#endif
