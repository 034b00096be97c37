// Logging of a failed system call with the system's own text.
#pragma once

#include <string>

// Formats the caller's text, writes it to the log with the error code and sysText
// (the text of strerror(code) when sysText is null), and appends the system text to
// *buffer when one is given. Nothing happens when there is no system text.
void FormatSysError(std::string* buffer, int code, const char* sysText, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
