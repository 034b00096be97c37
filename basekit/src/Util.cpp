/*
 * Provides the library's small helpers: Base64 conversion, memory and string functions, clock
 * setting, and access to the program path, an address file and the terminal bell. Most functions
 * stand alone. The one piece of changeable shared state is the clock setter, an atomic pointer
 * that SetTime calls and BK_SetClockSetter swaps. Blocks from BK_Malloc, BK_Calloc and
 * BK_ReplaceStr belong to the caller and go back through BK_FreeMem.
 */
#include "basekit/BKUtil.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "LogInternal.h"
#include "basekit/BKLog.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0xFF;  // outside the alphabet: all bits set
}

// Changing the real-time clock needs system privilege; without it the call fails and the result is
// -1.
int SystemClock(time_t seconds) {
    struct timespec ts {
        seconds, 0
    };
    return clock_settime(CLOCK_REALTIME, &ts) == 0 ? 0 : -1;
}

// Never holds null: it starts as SystemClock, and BK_SetClockSetter replaces a null argument with
// it, so SetTime can call it unchecked.
std::atomic<BK_ClockSetter> g_clockSetter{&SystemClock};

void Sleep(int ms) {
    if (ms <= 0) return;
    struct timespec ts {
        ms / 1000, static_cast<long>(ms % 1000) * 1000000L
    };
    // An interrupted nanosleep() writes the remaining time back into ts, so the loop continues the
    // wait instead of starting it again.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

// Copies the NUL-ended text of one field of the address file, never past the field.
void CopyField(const char* field, size_t room, char* out) {
    size_t n = 0;
    while (n < room && field[n] != '\0') ++n;
    memcpy(out, field, n);
    out[n] = '\0';
}

}  // namespace

namespace basekit {

std::string SelfProcessFileName() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    // readlink() adds no NUL and cuts a long path silently. A completely filled buffer may
    // therefore hold a cut path and counts as a failure.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace basekit

extern "C" {

// The caller sizes the output with Base64EncodeBufferSize. A line break follows every 19 full
// groups (57 input bytes), and another always ends the text, so 57 bytes give 76 characters, two
// line breaks and the NUL: 81 bytes.
int EncodeBase64(const void* data, int length, char* output, int /*spare*/, int* outputLength) {
    const auto* in = static_cast<const unsigned char*>(data);
    char* out = output;
    int groups = 0;
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
        if (++groups == 19) {  // 76 characters a line
            groups = 0;
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    const int left = length > i ? length - i : 0;
    if (left == 1) {
        const unsigned v = in[i] << 16;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (left == 2) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = '=';
    }
    *out++ = '\r';
    *out++ = '\n';
    *out = '\0';
    if (outputLength) *outputLength = static_cast<int>(out - output);
    return 1;
}

// Line breaks must be CR LF, since a '\r' skips two characters. A group ending in '=' stops the
// decoding: "TWE=" gives the two bytes "Ma". The output gets no NUL, so its length comes from
// outputLength.
int DecodeBase64(const char* text, int length, void* output, int /*spare*/, int* outputLength) {
    auto* out = static_cast<unsigned char*>(output);
    int written = 0;
    int pos = 0;
    while (pos < length) {
        if (text[pos] == '\r') {
            pos += 2;
            continue;
        }
        if (length - pos < 4) break;  // a cut group: never read past the text
        const unsigned a = Sextet(text[pos]);
        const unsigned b = Sextet(text[pos + 1]);
        const unsigned c = Sextet(text[pos + 2]);
        const unsigned d = Sextet(text[pos + 3]);
        out[written++] = static_cast<unsigned char>((a << 2) | (b >> 4));
        if (text[pos + 3] == '=') {
            if (text[pos + 2] != '=') out[written++] = static_cast<unsigned char>((b << 4) | (c >> 2));
            break;
        }
        out[written++] = static_cast<unsigned char>((b << 4) | (c >> 2));
        out[written++] = static_cast<unsigned char>((c << 6) | d);
        pos += 4;
    }
    if (outputLength) *outputLength = written;
    return 1;
}

int Base64EncodeBufferSize(int length) {
    // Rounds up to whole groups, then adds room for line breaks and 3 bytes for the final CR LF
    // and NUL. For 57 bytes: 19 groups, 76 + 2 + 3 = 81. The result can exceed the need slightly,
    // as 8 * g / 76 also counts part lines.
    const long long g = (static_cast<long long>(length) + 2) / 3;
    return static_cast<int>(4 * g + (8 * g) / 76 + 3);
}

int Base64DecodeBufferSize(int length) { return static_cast<int>(static_cast<long long>(length) * 3 / 4); }

void* BK_Malloc(size_t size) { return malloc(size); }
void* BK_Calloc(size_t count, size_t size) { return calloc(count, size); }
void BK_FreeMem(void* p) { free(p); }

int StrLower(char* text) {
    if (!text) return 0;
    // The cast matters: tolower() is undefined for negative values, which bytes above 7FH become
    // where char is signed.
    for (char* p = text; *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    return 1;
}

int StrUper(char* text) {
    if (!text) return 0;
    for (char* p = text; *p; ++p) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    return 1;
}

char* BK_ReplaceStr(const char* text, const char* search, const char* replacement) {
    if (!text) return nullptr;
    const size_t textLen = strlen(text);
    // No replacement, or an empty search text that matches nowhere: a copy.
    const bool copyOnly = !replacement || !search || !*search;
    size_t size = textLen + 1;
    size_t searchLen = 0, replLen = 0;
    if (!copyOnly) {
        searchLen = strlen(search);
        replLen = strlen(replacement);
        size_t hits = 0;
        // Counts hits without overlap, exactly as the copy loop below finds them; the two scans
        // must agree or the block has the wrong size. Replacing "." by "--" in "a.b.c" needs 5 - 2
        // + 4 + 1 = 8 bytes.
        for (const char* p = strstr(text, search); p; p = strstr(p + searchLen, search)) ++hits;
        size = textLen - hits * searchLen + hits * replLen + 1;
    }
    auto* out = static_cast<char*>(BK_Malloc(size));
    if (!out) {
        WriteLog("malloc(%d) fail!", static_cast<int>(size));
        return nullptr;
    }
    if (copyOnly) {
        memcpy(out, text, size);
        return out;
    }
    char* o = out;
    const char* p = text;
    for (const char* hit = strstr(p, search); hit; hit = strstr(p, search)) {
        memcpy(o, p, static_cast<size_t>(hit - p));
        o += hit - p;
        memcpy(o, replacement, replLen);
        o += replLen;
        p = hit + searchLen;
    }
    // Copies the text after the last hit with its NUL, or the whole text when there was no hit.
    strcpy(o, p);
    return out;
}

int SetTime(int32_t seconds) {
    BK_ClockSetter setter = g_clockSetter.load();
    return setter(static_cast<time_t>(seconds));
}

// Returns the previous setter so that the caller can put it back later; null restores the system
// clock.
BK_ClockSetter BK_SetClockSetter(BK_ClockSetter setter) {
    return g_clockSetter.exchange(setter ? setter : &SystemClock);
}

int GetVerString(char* /*buffer*/) {
    // Program files carry no version resource on this platform.
    return 0;
}

int GetNetCardIP(int which, char* address) {
    int fd = open("IpConfig.ini", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // Zero-filled, so a short file leaves empty fields instead of stray bytes. The first field
    // takes 48 bytes and the second the other 84, so address needs up to 49 or 85 bytes.
    char head[132] = {};
    size_t got = 0;
    while (got < sizeof head) {
        ssize_t n = read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (address) {
        if (which != 0)
            CopyField(head, 48, address);
        else
            CopyField(head + 48, sizeof head - 48, address);
    }
    return 1;
}

void MsgSound(int count, int seconds) {
    for (int i = 0; i < count; ++i) {
        // The terminal's bell; nothing when the process has no terminal.
        int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            if (write(fd, "\a", 1) < 0) {}
            close(fd);
        }
        Sleep(300);
    }
    if (seconds > 0) {
        struct timespec ts {
            seconds, 0
        };
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
    }
}

// Cuts a path that does not fit and returns the length copied, without the NUL. An unreadable path
// gives 0 and an empty string.
int BK_GetSelfProcessFileName(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string path = basekit::SelfProcessFileName();
    size_t n = path.size();
    if (n > static_cast<size_t>(size) - 1) n = static_cast<size_t>(size) - 1;
    memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // extern "C"
