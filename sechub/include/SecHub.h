// Public interface of libsechub.so: device creation and one export per device operation.
#pragma once

#include "sechub/SHBTypes.h"
#include "sechub/SecDvc.h"
#include "sechub/SecDvcOps.h"

// Puts the handle in front of an operation's parameters.
#define SHB_WITH_HANDLE(...) (SHB_HANDLE hDvc __VA_OPT__(, ) __VA_ARGS__)

extern "C" {

// Each SHB_<operation>(handle, arguments...): -2048 for a null handle (a null text for
// SHB_GetDvcName, nothing for SHB_ReleaseMutex), otherwise the device's own answer.
#define SHB_DECLARE_EXPORT(kind, ret, name, params, args) SHB_API ret SHB_##name SHB_WITH_HANDLE params;
SHB_SECDVC_OPERATIONS(SHB_DECLARE_EXPORT)
#undef SHB_DECLARE_EXPORT

// Gives the handle back (the device deletes itself); a null handle does nothing.
SHB_API void SHB_DelSecDvc(SHB_HANDLE hDvc);

// Lists the devices anew: their names one after another, each ended by a NUL, in a
// 2048-byte buffer of SecHub that the next listing overwrites.
SHB_API const char* SHB_GetDvcList(void);

// index 0, -1 or -2 asks for the default device; the result may be a proxy over the
// default devices, or null.
SHB_API SHB_HANDLE SHB_NewSecDvc(int index);
// A null or empty name asks for the single default device.
SHB_API SHB_HANDLE SHB_NewSecDvcByName(const char* name);
SHB_API SHB_HANDLE SHB_NewKTNSecDvc(int index);
SHB_API SHB_HANDLE SHB_NewKTNSecDvcByName(const char* name);

}  // extern "C"
