// Internal entry points shared by the library's own units.
#pragma once

#include <string>

namespace basekit {

// Writes one entry with the text exactly as it is; 0 when logging is off, else 1.
int WriteEntry(const char* text, size_t length);

// Full path of the process's program file, empty when it cannot be read.
std::string SelfProcessFileName();

}  // namespace basekit
