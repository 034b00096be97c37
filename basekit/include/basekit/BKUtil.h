// Base64, library-owned memory, text helpers, clock, version, address file, beep.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "basekit/BKExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Text in lines of 76 characters, CR LF between them, always ending with CR LF and a NUL.
BASEKIT_API int EncodeBase64(const void* data, int length, char* output, int spare, int* outputLength);
BASEKIT_API int DecodeBase64(const char* text, int length, void* output, int spare, int* outputLength);
BASEKIT_API int Base64EncodeBufferSize(int length);
BASEKIT_API int Base64DecodeBufferSize(int length);

BASEKIT_API void* BK_Malloc(size_t size);
BASEKIT_API void* BK_Calloc(size_t count, size_t size);
BASEKIT_API void BK_FreeMem(void* p);

BASEKIT_API int StrLower(char* text);
BASEKIT_API int StrUper(char* text);
// New heap text (free with BK_FreeMem); NULL when text is NULL.
BASEKIT_API char* BK_ReplaceStr(const char* text, const char* search, const char* replacement);

// Sets the machine's clock to the given time; 0 on success, -1 on failure.
BASEKIT_API int SetTime(int32_t seconds);
// The routine SetTime hands the time to (NULL restores the system clock); returns the previous one.
typedef int (*BK_ClockSetter)(time_t seconds);
BASEKIT_API BK_ClockSetter BK_SetClockSetter(BK_ClockSetter setter);

BASEKIT_API int GetVerString(char* buffer);
BASEKIT_API int GetNetCardIP(int which, char* address);
BASEKIT_API void MsgSound(int count, int seconds);
BASEKIT_API int BK_GetSelfProcessFileName(char* buffer, int size);

#ifdef __cplusplus
}
#endif
