// The device class that every device module implements and SecHub hands out behind
// a handle.
#pragma once

#include "sechub/SecDvcOps.h"

class CSecDvc {
public:
#define SHB_DECLARE_PURE(kind, ret, name, params, args) virtual ret name params = 0;
    SHB_SECDVC_OPERATIONS(SHB_DECLARE_PURE)
#undef SHB_DECLARE_PURE

    // Objects are given back with Release, which deletes them inside their own module.
    virtual ~CSecDvc() {}
};

// A device module exports this as "DllGetClassObject": fills the device pointer and
// answers 0, or answers anything else and gives no device.
typedef int (*SHB_DllGetClassObject)(const char* dvcName, CSecDvc** ppDvc);
