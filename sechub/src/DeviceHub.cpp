/*
 * Keeps a table of the device modules named in a list file beside the library, loads a module when
 * a device of it is first wanted, and hands out the objects its factory makes. Loading the library
 * builds the shared state and fills the table; later listings only add to it. The exports take the
 * creation lock, and the functions beneath them use the shared state without locking. Creation by
 * index can fall back to a proxy over the configured default devices, while creation by name gives
 * one device or null.
 */
#include "DeviceHub.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include <openssl/conf.h>
#include <openssl/err.h>

#include "DvcListFile.h"
#include "MidSecDvc.h"
#include "SecHub.h"
#include "SysError.h"
#include "basekit/BKLock.h"
#include "basekit/BKLog.h"

namespace {

// Entries are appended to the table and never removed or reordered, so an index stays valid while
// the library is loaded.
struct HubState {
    std::vector<SecDvcInfo> table;
    std::vector<std::string> defaults;
    bool defaultsPending = true;
    std::string folder;  // SecHub's own folder, ending in '/'
};

HubState* g_hub = nullptr;
CMyMutex* g_createLock = nullptr;
char g_nameList[kNameListSize];

// Holds the lock for a scope, so early returns release it too. A copy would unlock twice, hence
// the deleted copies.
class CreationLock {
public:
    CreationLock() { g_createLock->Lock(); }
    ~CreationLock() { g_createLock->UnLock(); }
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;
};

// Looks up which loaded file contains this very function. "/opt/hub/lib.so" gives "/opt/hub/"; an
// empty result makes the list and configuration names relative to the current directory.
std::string OwnFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) {
        return std::string();
    }
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Case is ignored, so "KeyA" and "keya" are one device. Answers -1 when nothing matches.
int FindDeviceByName(const std::string& name) {
    for (size_t i = 0; i < g_hub->table.size(); ++i) {
        if (strcasecmp(g_hub->table[i].name.c_str(), name.c_str()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Paths name files, which Linux tells apart by case.
int FindDeviceByPath(const std::string& path, bool loadedOnly) {
    for (size_t i = 0; i < g_hub->table.size(); ++i) {
        const SecDvcInfo& rec = g_hub->table[i];
        // With loadedOnly, entries of the same path that hold no module handle yet are passed
        // over.
        if (rec.path == path && (!loadedOnly || rec.module)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Loads the module with its own folder current, as modules may expect at load time.
void* LoadModule(const std::string& path, int& code, std::string& error) {
    // A descriptor, rather than a path, is what fchdir needs to return to the old directory after
    // the load.
    int oldDir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t slash = path.rfind('/');
    // Without a way back the current directory is left alone.
    if (oldDir >= 0 && slash != std::string::npos) {
        // For "/mod.so" the slash is at 0 and the substring would be empty, so the root is named
        // outright.
        std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
        if (chdir(dir.c_str()) != 0) {
            // Loading by the full path works from anywhere.
        }
    }
    // Clears what earlier calls left, so that the text and code reported belong to this load.
    dlerror();
    errno = 0;
    // RTLD_NOW makes a missing symbol fail here instead of at a later call; RTLD_LOCAL keeps one
    // module's symbols from satisfying another's.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    code = errno;
    if (!module) {
        const char* text = dlerror();
        error = text ? text : "";
    }
    if (oldDir >= 0) {
        if (fchdir(oldDir) != 0) {
            WriteLog("fchdir fail, the error is %d.", errno);
        }
        close(oldDir);
    }
    return module;
}

}  // namespace

const char* EnumerateDevices() {
    // Clearing first means that a list file that cannot be read yields an empty list, not the
    // previous one.
    memset(g_nameList, 0, sizeof g_nameList);
    DvcListFile list;
    int err = 0;
    std::string fileName = g_hub->folder + kDvcListFileName;
    if (!list.Load(fileName, err)) {
        FormatSysError(nullptr, err, nullptr, "RegOpenKey return %d", err);
        return g_nameList;
    }
    size_t used = 0;
    for (const std::string& name : list.Devices()) {
        // A registry key name is never empty and has at most 255 characters.
        if (name.empty() || name.size() >= kDvcNameRoom) {
            continue;
        }
        // The last byte stays zero so that the list always ends with an empty name.
        if (used + name.size() + 1 >= sizeof g_nameList) {
            break;
        }
        memcpy(g_nameList + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;

        // A known name keeps the path it was first listed with.
        if (FindDeviceByName(name) >= 0) {
            continue;
        }
        std::string path;
        if (!list.Value(name, "path", path) || path.empty()) {
            FormatSysError(nullptr, ENOENT, nullptr, "RegQueryValueEx return %d", ENOENT);
            continue;
        }
        if (path.size() >= kDvcPathRoom) {
            FormatSysError(nullptr, ENAMETOOLONG, nullptr, "RegQueryValueEx return %d", ENAMETOOLONG);
            continue;
        }
        SecDvcInfo rec;
        rec.name = name;
        rec.path = path;
        int same = FindDeviceByPath(path, false);
        if (same >= 0) {
            rec.module = g_hub->table[same].module;
        }
        g_hub->table.push_back(rec);
    }
    return g_nameList;
}

void LoadDefaultDevices() {
    if (!g_hub->defaultsPending) {
        return;
    }
    // Cleared before reading, so a missing file is not tried again.
    g_hub->defaultsPending = false;
    std::string fileName = g_hub->folder + kConfigFileName;

    // Absent keys leave errors on OpenSSL's queue; they are not the caller's business.
    ERR_set_mark();
    long errLine = 0;
    LHASH_OF(CONF_VALUE)* conf = CONF_load(nullptr, fileName.c_str(), &errLine);
    if (!conf) {
        ERR_pop_to_mark();
        return;
    }
    static const char kSection[] = "setting";
    static const char kNameKey[] = "default_device_name";
    long count = 0;
    if (const char* text = CONF_get_string(conf, kSection, "default_device_count")) {
        char* end = nullptr;
        errno = 0;
        count = strtol(text, &end, 10);
        // Text without digits, out of range or negative counts as 0, which admits no names; "3x"
        // still counts as 3.
        if (end == text || errno == ERANGE || count < 0) {
            count = 0;
        }
        count = std::min<long>(count, INT_MAX);
    }
    // Only names numbered 1 to count are taken, in number order. The section is walked
    // instead of asking for every number, so a huge count costs nothing.
    std::map<long, std::string> named;
    if (STACK_OF(CONF_VALUE)* values = CONF_get_section(conf, kSection)) {
        const size_t prefix = sizeof kNameKey - 1;
        for (int i = 0; i < sk_CONF_VALUE_num(values); ++i) {
            const CONF_VALUE* v = sk_CONF_VALUE_value(values, i);
            if (!v->name || strncmp(v->name, kNameKey, prefix) != 0) {
                continue;
            }
            const char* digits = v->name + prefix;
            // Rejects signs, spaces and leading zeros that strtol would accept. Ten digits are
            // enough for INT_MAX.
            if (*digits < '1' || *digits > '9' || strlen(digits) > 10) {
                continue;
            }
            char* end = nullptr;
            long n = strtol(digits, &end, 10);
            if (*end != '\0' || n < 1 || n > count || named.count(n)) {
                continue;
            }
            // Ask for the key itself, so a key given twice yields the value the file
            // reader settled on.
            if (const char* value = CONF_get_string(conf, kSection, v->name)) {
                named[n] = value;
            }
        }
    }
    // The map sorts by number, so 10 follows 2, and gaps are skipped: a count of 3 with only names
    // 1 and 3 gives two defaults.
    for (const auto& entry : named) {
        g_hub->defaults.push_back(entry.second);
    }
    CONF_free(conf);
    ERR_pop_to_mark();
}

int FindDeviceIndex(const char* name) {
    if (!name) {
        return SHB_ERR_UNKNOWN_DEVICE;
    }
    WriteLog("希望创建的设备是:%s", name);
    int index = FindDeviceByName(name);
    return index >= 0 ? index : SHB_ERR_UNKNOWN_DEVICE;
}

// Answers -2 unless exactly one default is configured. Index 0 means the default device too, not
// the first table entry.
int ResolveDefaultIndex(int index) {
    if (index != 0 && index != -1 && index != -2) {
        return index;
    }
    LoadDefaultDevices();
    if (g_hub->defaults.size() != 1) {
        return -2;
    }
    return FindDeviceIndex(g_hub->defaults[0].c_str());
}

CSecDvc* CreateDevice(int index, bool proxy) {
    bool inTable = index >= 0 && static_cast<size_t>(index) < g_hub->table.size();
    // Index -2 passes only for a proxy. Other indexes outside the table, such as -1024 for an
    // unknown name, are refused even then.
    if (!inTable && !(index == -2 && proxy)) {
        WriteLog("Incorrect device index! No such device!");
        return nullptr;
    }
    if (proxy) {
        WriteLog("创建代理设备");
        return new CMyMidSecDvc;
    }
    // A reference, so that the module handle found below stays in the table for later creations.
    SecDvcInfo& rec = g_hub->table[index];
    if (!rec.module) {
        int same = FindDeviceByPath(rec.path, true);
        if (same >= 0) {
            rec.module = g_hub->table[same].module;
        } else {
            std::string error;
            int code = 0;
            rec.module = LoadModule(rec.path, code, error);
            if (!rec.module) {
                FormatSysError(nullptr, code, error.c_str(), "LoadLibrary(%s) fail", rec.path.c_str());
                return nullptr;
            }
        }
    }
    dlerror();
    errno = 0;
    auto factory = reinterpret_cast<SHB_DllGetClassObject>(dlsym(rec.module, "DllGetClassObject"));
    if (!factory) {
        int code = errno;
        const char* error = dlerror();
        FormatSysError(nullptr, code, error, "GetProcAddress fail");
        return nullptr;
    }
    CSecDvc* dvc = nullptr;
    // A module that answers 0 without an object has given no device either.
    if (factory(rec.name.c_str(), &dvc) != 0 || !dvc) {
        WriteLog("DllGetClassObject fail!");
        return nullptr;
    }
    WriteLog("创建的设备是:%s", rec.name.c_str());
    return dvc;
}

CSecDvc* CreateDeviceByName(const char* name) {
    if (name && *name) {
        return CreateDevice(FindDeviceIndex(name), false);
    }
    LoadDefaultDevices();
    if (g_hub->defaults.size() != 1) {
        // Without a single default this is always refused, since -2 is valid only for a proxy.
        return CreateDevice(-2, false);
    }
    return CreateDevice(FindDeviceIndex(g_hub->defaults[0].c_str()), false);
}

extern "C" {

SHB_API const char* SHB_GetDvcList(void) {
    CreationLock lock;
    return EnumerateDevices();
}

SHB_API SHB_HANDLE SHB_NewSecDvc(int index) {
    CreationLock lock;
    int resolved = ResolveDefaultIndex(index);
    if (resolved != -2) {
        if (CSecDvc* dvc = CreateDevice(resolved, false)) {
            return dvc;
        }
    }
    // Reached without a single default, or when the chosen device could not be created. A valid
    // index whose module fails thus still gets a proxy, while an unknown one gets null.
    CSecDvc* created = CreateDevice(resolved, true);
    if (!created) {
        return nullptr;
    }
    auto* proxy = static_cast<CMyMidSecDvc*>(created);
    // A device asked for by its index may fail before the defaults were ever read.
    LoadDefaultDevices();
    // Defaults that cannot be created are skipped, so the proxy may be returned with no devices.
    for (const std::string& name : g_hub->defaults) {
        if (CSecDvc* dvc = CreateDeviceByName(name.c_str())) {
            proxy->AddDevice(dvc);
        }
    }
    return proxy;
}

SHB_API SHB_HANDLE SHB_NewSecDvcByName(const char* name) {
    CreationLock lock;
    return CreateDeviceByName(name);
}

// Takes no lock itself; the function it calls does.
SHB_API SHB_HANDLE SHB_NewKTNSecDvc(int index) { return SHB_NewSecDvc(index); }

SHB_API SHB_HANDLE SHB_NewKTNSecDvcByName(const char* name) { return SHB_NewSecDvcByName(name); }

}  // extern "C"

namespace {

// Order matters: the lock must exist before CreationLock uses it, and the state and folder before
// the listing reads them.
__attribute__((constructor)) void SecHubLoaded() {
    g_createLock = new CMyMutex;
    g_hub = new HubState;
    g_hub->folder = OwnFolder();
    CreationLock lock;
    EnumerateDevices();
}

__attribute__((destructor)) void SecHubUnloaded() {
    // Device modules stay loaded: devices handed out may still live.
    delete g_hub;
    g_hub = nullptr;
    delete g_createLock;
    g_createLock = nullptr;
}

}  // namespace
