/*
 * Joins a caller's printf-style message with the system's error text, logs both on one line and
 * can hand them back in a string.
 */
#include "SysError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "basekit/BKLog.h"

void FormatSysError(std::string* buffer, int code, const char* sysText, const char* format, ...) {
    char errBuf[256];
    if (!sysText) {
        // GNU strerror_r answers a pointer that may or may not be errBuf.
        sysText = strerror_r(code, errBuf, sizeof errBuf);
    }
    if (!sysText || !*sysText) {
        return;
    }

    // Longer messages are cut to 1023 bytes plus the NUL.
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);

    WriteLog("%s, The error code is %d, the error is:%s.", text, code, sysText);
    if (buffer) {
        *buffer = text;
        *buffer += ",操作系统错误原因:";
        *buffer += sysText;
    }
}
