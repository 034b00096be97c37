#include "PubDef/Catalog/TFnConstList.h"

#include <cstdlib>

// Built by hand rather than through Format: the catalogues are created during static
// initialisation, before anything else of the program may be ready.
std::string FnKey(int Fn) {
    std::string digits = std::to_string(std::llabs(static_cast<long long>(Fn)));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return Fn < 0 ? "-" + digits : digits;
}
