// Ring log file of Basekit (one per process) and its writer thread.
#pragma once

#include "basekit/BKExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Only the first call in a process counts; an empty path turns logging off.
BASEKIT_API void SetLogFile(const char* path);
// Size limit in KiB; returns the new limit in bytes.
BASEKIT_API int SetLogFileSize(int kib);
// One time-stamped entry, printf style; 0 when logging is off, else 1.
BASEKIT_API int WriteLog(const char* format, ...) BASEKIT_PRINTF(1, 2);
// The text as one entry, exactly as it is.
BASEKIT_API int WriteLogNP(const char* text);
// Queues one line (at most 1023 characters) for the writer thread, or writes it
// at once when no writer runs. At most 3000 lines wait; more are dropped.
BASEKIT_API void ThWriteLog(const char* format, ...) BASEKIT_PRINTF(1, 2);
BASEKIT_API int CreateWriteLogThrd(void);
BASEKIT_API void EndWriteLogThrd(void);

BASEKIT_API void HexDump(const void* data, int count);
// mode 0 hexadecimal, 1 decimal, any other mode writes nothing.
BASEKIT_API void DataDump(const void* data, int count, int mode);

BASEKIT_API void BK_LogSysError(int toLog, char* buffer, unsigned int bufferSize, int errorCode, const char* format,
                                ...) BASEKIT_PRINTF(5, 6);
// New heap text (free with BK_FreeMem), or NULL when the system has no text for the code.
BASEKIT_API char* BK_GetErrStr(int errorCode);
BASEKIT_API int BK_GetNetErrno(void);
BASEKIT_API int GetNetError(void);

#ifdef __cplusplus
}
#endif
