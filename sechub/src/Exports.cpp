// One export per device operation: the null handle is answered here, everything else
// by the device.
#include <type_traits>

#include "SecHub.h"

namespace {

template <typename R>
R NoDeviceResult() {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_pointer_v<R>) {
        return nullptr;
    } else {
        return SHB_ERR_NO_DEVICE;
    }
}

}  // namespace

extern "C" {

#define SHB_DEFINE_EXPORT(kind, ret, name, params, args) \
    SHB_API ret SHB_##name SHB_WITH_HANDLE params {      \
        if (!hDvc) {                                     \
            return NoDeviceResult<ret>();                \
        }                                                \
        return static_cast<CSecDvc*>(hDvc)->name args;   \
    }
SHB_SECDVC_OPERATIONS(SHB_DEFINE_EXPORT)
#undef SHB_DEFINE_EXPORT

SHB_API void SHB_DelSecDvc(SHB_HANDLE hDvc) {
    if (hDvc) {
        static_cast<CSecDvc*>(hDvc)->Release();
    }
}

}  // extern "C"
