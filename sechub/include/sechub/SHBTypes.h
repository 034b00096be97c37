// Basic types and result codes of libsechub.so.
#pragma once

#include <stdint.h>

#if defined(SECHUB_BUILDING)
#define SHB_API __attribute__((visibility("default")))
#else
#define SHB_API
#endif

// One pass-through argument of a device operation. SecHub never looks into it; it
// keeps pointer width so that handles and buffers travel unchanged.
typedef intptr_t SHB_ARG;

// What the creation exports hand out: the device object behind an opaque pointer.
typedef void* SHB_HANDLE;

// A device calls this when it is removed, with the user data it was given.
typedef int (*SHB_RemoveHandler)(SHB_ARG userData);

// Results fixed by SecHub itself; every other code comes from the device modules.
enum {
    SHB_ERR_NO_DEVICE = -2048,       // null handle, or no device of a proxy could be opened
    SHB_ERR_UNKNOWN_DEVICE = -1024,  // the name is not in the device list
};
