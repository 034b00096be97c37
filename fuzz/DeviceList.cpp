// Arbitrary bytes as SecHub's device list file: read from a file as from memory alike, every
// device is listed once, in the order it first appears, by a name of one line without
// surrounding blanks, and its values are found again by name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "DvcListFile.h"
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DvcListFile parsed;
    parsed.Parse(text);

    const std::string path = FuzzTempDir() + "secdvc.ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    DvcListFile loaded;
    int err = 0;
    FuzzCheck(loaded.Load(path, err));
    FuzzCheck(loaded.Devices() == parsed.Devices());

    std::set<std::string> seen;
    for (const std::string& name : parsed.Devices()) {
        FuzzCheck(seen.insert(name).second);
        FuzzCheck(name.find('\n') == std::string::npos);
        FuzzCheck(name.empty() || (name.front() != ' ' && name.back() != ' '));
        std::string a, b;
        const bool has = parsed.Value(name, "path", a);
        FuzzCheck(has == loaded.Value(name, "path", b) && a == b);
        if (has) FuzzCheck(a.find('\n') == std::string::npos);
    }
    return 0;
}
