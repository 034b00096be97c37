// Process-wide device table of SecHub: listing, default devices, module loading and
// device creation.
#pragma once

#include <string>
#include <vector>

#include "sechub/SecDvc.h"

// One known device.
struct SecDvcInfo {
    std::string name;        // section name in the device list
    std::string path;        // full path of its module
    void* module = nullptr;  // none until the module is loaded
};

// Room of a device name and of a module path, each with its ending NUL.
constexpr size_t kDvcNameRoom = 256;
constexpr size_t kDvcPathRoom = 256;
// Size of the name list that SHB_GetDvcList hands out.
constexpr size_t kNameListSize = 2048;

// Name of the device list file and of the configuration file, both in SecHub's folder.
constexpr const char* kDvcListFileName = "secdvc.ini";
constexpr const char* kConfigFileName = "SecHub.ini";

// Each of these expects the creation lock to be held by the caller.
int FindDeviceIndex(const char* name);
int ResolveDefaultIndex(int index);
void LoadDefaultDevices();
CSecDvc* CreateDevice(int index, bool proxy);
CSecDvc* CreateDeviceByName(const char* name);
const char* EnumerateDevices();
