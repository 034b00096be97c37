/*
 * Keeps a log file that is written again from its start once the write position reaches a size
 * limit. WriteLog, the dumps and the writer thread all end in WriteEntry, which builds a complete
 * entry first and then stores it under the lock of g_log, opening the file on demand. ThWriteLog
 * passes its line to the installed LogWriter, whose thread drains a queue, or writes directly when
 * there is none. The writer pointer has its own mutex, so queueing a line does not wait for file
 * access.
 */
#include "basekit/BKLog.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "LogInternal.h"
#include "basekit/BKLock.h"
#include "basekit/BKUtil.h"

namespace {

constexpr size_t kPathRoom = 1024;
constexpr size_t kLineRoom = 1024;
constexpr size_t kQueueLimit = 3000;
// Lines the writer thread copies and removes per round.
constexpr size_t kRemoveBatch = 100;

class LogWriter;

// The per-process log state. One object, built when the library is loaded.
struct LogState {
    CMyMutex lock;  // orders whole entries and every file access
    // Atomic because it is also read before the lock is taken.
    std::atomic<bool> on{true};
    char path[kPathRoom] = {};
    bool pathSet = false;
    // -1 while closed; the next entry then opens the file.
    int fd = -1;
    // Offset for the next entry; OpenLogFile works it out again at each opening.
    off_t pos = 0;
    // In bytes. Atomic because SetLogFileSize changes it without the lock.
    std::atomic<long long> limit{512000};

    // The writer is swapped by the controlling thread while producers may queue.
    pthread_mutex_t writerSlot = PTHREAD_MUTEX_INITIALIZER;
    // Owned, and guarded by writerSlot; null makes ThWriteLog write directly.
    LogWriter* writer = nullptr;

    ~LogState();
};

LogState g_log;

// Formats into a small stack buffer first and goes to the heap only when the result does not fit:
// 511 characters still fit with their NUL, 512 need the second pass. The first pass uses a copy
// because a va_list cannot be read twice. A null format or a formatting error gives an empty
// string.
std::string VFormat(const char* format, va_list ap) {
    if (!format) return std::string();
    va_list copy;
    va_copy(copy, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(s.data(), s.size(), format, ap);
    s.resize(n);
    return s;
}

// The file was text mode on its first platform: every line feed is stored as CR LF.
void AppendText(std::string& out, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
}

// The caller holds g_log.lock. Without a path from SetLogFile the name is that of the executable
// plus ".log", or "log.log" when that name is not available.
bool OpenLogFile() {
    std::string path;
    if (g_log.pathSet) {
        path = g_log.path;
    } else {
        path = basekit::SelfProcessFileName();
        path = path.empty() ? std::string("log.log") : path + ".log";
    }
    // This open only creates the file if it is absent. The working descriptor is opened again
    // without O_APPEND, because on Linux pwrite ignores its offset on an append descriptor and
    // entries could not go to g_log.pos.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // The write position is the first NUL byte, or the end of the file.
    off_t pos = 0;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const void* nul = memchr(buf, '\0', static_cast<size_t>(n));
        if (nul) {
            pos += static_cast<const char*>(nul) - buf;
            break;
        }
        // No NUL in this block, so count all of it: a NUL at index 100 of a second full block
        // gives 65536 + 100 = 65636.
        pos += n;
    }
    g_log.fd = fd;
    g_log.pos = pos;
    return true;
}

void CloseLogFile() {
    if (g_log.fd >= 0) ::close(g_log.fd);
    g_log.fd = -1;
}

bool WriteAll(int fd, const char* data, size_t length, off_t at) {
    while (length > 0) {
        ssize_t n = ::pwrite(fd, data, length, at);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, otherwise the loop could spin for ever.
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

// ---------------------------------------------------------------- writer thread

class LogWriter {
public:
    LogWriter() = default;
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    ~LogWriter() {
        // The flag must be set before the signal. In the other order the thread could wake, find
        // the queue empty, reset the signal and wait again without seeing the stop.
        m_stop = true;
        m_signal->TurnOn();
        if (m_started && m_pid == getpid()) {
            // The thread writes what is still queued, then leaves.
            pthread_join(m_thread, nullptr);
            delete m_signal;
        } else {
            // No thread of ours (never started, or started by the parent of a forked
            // process): write the queued lines here so none is lost.
            WritePending();
            // A copy inherited through fork still counts the parent's waiting thread,
            // which does not exist here: leave it rather than wait for that thread.
            if (!m_started) delete m_signal;
        }
    }

    // Starts the thread once per process; false when it could not be started.
    bool Start() {
        if (m_pid == getpid()) return true;
        // On failure m_started stays false, so the destructor writes the queue itself instead of
        // joining.
        if (pthread_create(&m_thread, nullptr, &LogWriter::ThreadMain, this) != 0) return false;
        m_started = true;
        m_pid = getpid();
        return true;
    }

    // 0 when queued, -1 when the queue is full and the line is dropped.
    int Queue(const char* line) {
        m_lock.Lock();
        if (m_queue.size() >= kQueueLimit) {
            m_lock.UnLock();
            return -1;
        }
        // The lock is released by hand, so an exception must not leave this method: it would keep
        // the queue locked, and writerSlot too, which ThWriteLog holds during this call.
        try {
            m_queue.emplace_back(line);
        } catch (...) {
            m_lock.UnLock();
            return -1;
        }
        m_lock.UnLock();
        m_signal->TurnOn();
        return 0;
    }

private:
    static void* ThreadMain(void* self) {
        static_cast<LogWriter*>(self)->Run();
        return nullptr;
    }

    void Run() {
        while (!m_stop) {
            if (m_signal->Wait(-1) != 0) break;
            WritePending();
        }
        WritePending();
        static const char kExit[] = "INFO : ThrdWriteLog exit !";
        basekit::WriteEntry(kExit, sizeof kExit - 1);
    }

    // Lines stay queued (and count toward the limit) until they are written; the
    // signal is reset only while the queue is seen empty under the lock, so a line
    // queued meanwhile sets it again and is never left waiting.
    void WritePending() {
        std::vector<std::string> batch;
        for (;;) {
            batch.clear();
            m_lock.Lock();
            if (m_queue.empty()) {
                if (!m_stop) m_signal->TurnOff();
                m_lock.UnLock();
                return;
            }
            // If memory runs out here, the batch keeps the lines copied so far; only that many are
            // removed below and the others stay queued.
            try {
                for (size_t i = 0; i < m_queue.size() && i < kRemoveBatch; ++i) batch.push_back(m_queue[i]);
            } catch (...) {}
            m_lock.UnLock();
            // Written without m_lock, so producers can queue during file access. Removing from the
            // front afterwards is correct because producers only append and a single thread
            // drains: 250 lines go as 100, 100 and 50.
            for (const std::string& line : batch) {
                try {
                    basekit::WriteEntry(line.data(), line.size());
                } catch (...) {
                    static const char kErr[] = "ERROR : ThrdWriteLog catch exception !";
                    basekit::WriteEntry(kErr, sizeof kErr - 1);
                }
            }
            m_lock.Lock();
            for (size_t i = 0; i < batch.size() && !m_queue.empty(); ++i) m_queue.pop_front();
            m_lock.UnLock();
        }
    }

    CMyMutex m_lock;
    // Manual reset, unnamed, initially off. A pointer, so that the destructor can leave it
    // undeleted in a forked child.
    CSignal* m_signal = new CSignal(1, -1, 0, 0);
    std::atomic<bool> m_stop{false};
    // Process that started the thread; differs from getpid() in a forked child.
    pid_t m_pid = -1;
    bool m_started = false;
    pthread_t m_thread{};
    std::deque<std::string> m_queue;
};

// Detaches the writer; the caller deletes it. ThWriteLog queues while holding writerSlot, so once
// this returns no producer is still using the object. Deleting it outside the slot lets producers
// carry on with direct writes while the old queue drains.
LogWriter* TakeWriter() {
    pthread_mutex_lock(&g_log.writerSlot);
    LogWriter* w = g_log.writer;
    g_log.writer = nullptr;
    pthread_mutex_unlock(&g_log.writerSlot);
    return w;
}

// The writer goes first and without the lock held: its destructor joins a thread that needs this
// lock to write the remaining lines, so taking it earlier would deadlock.
LogState::~LogState() {
    delete TakeWriter();
    lock.Lock();
    CloseLogFile();
    lock.UnLock();
}

void Dump(const void* data, int count, const char* perByte, const char* noMemory) {
    if (!data || count < 0) return;
    const auto* p = static_cast<const unsigned char*>(data);
    std::string text;
    try {
        // Up to four characters per byte ("%03d ") plus a line feed after each 16: 20 bytes
        // reserve 80 + 1 + 1 = 82.
        text.reserve(static_cast<size_t>(count) * 4 + static_cast<size_t>(count) / 16 + 1);
        char item[8];
        for (int i = 0; i < count; ++i) {
            std::snprintf(item, sizeof item, perByte, p[i]);
            text += item;
            if ((i + 1) % 16 == 0) text += '\n';
        }
    } catch (const std::bad_alloc&) {
        WriteLogNP(noMemory);
        return;
    }
    basekit::WriteEntry(text.data(), text.size());
}

char* SystemText(int code) {
    // Checked first because strerror_r makes up an "Unknown error" text for a code without a
    // description, and callers expect null then.
    if (!strerrordesc_np(code)) return nullptr;
    char buf[512];
    const char* s = strerror_r(code, buf, sizeof buf);
    size_t n = strlen(s);
    if (const char* cr = strrchr(s, '\r')) n = static_cast<size_t>(cr - s);
    auto* out = static_cast<char*>(BK_Malloc(n + 1));
    if (!out) return nullptr;
    memcpy(out, s, n);
    out[n] = '\0';
    return out;
}

}  // namespace

namespace basekit {

// Returns 0 only when logging is off; a failed open or write still gives 1.
int WriteEntry(const char* text, size_t length) {
    if (!g_log.on) return 0;
    std::string entry;
    try {
        time_t now = time(nullptr);
        struct tm lt;
        localtime_r(&now, &lt);
        char stamp[64];
        size_t n = strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S\n", &lt);
        entry.reserve(n + length + length / 8 + 8);
        AppendText(entry, stamp, n);
        AppendText(entry, text ? text : "", text ? length : 0);
        AppendText(entry, "\n\n", 2);
        entry += '\0';
    } catch (const std::bad_alloc&) {
        return 1;
    }

    g_log.lock.Lock();
    // Checked again because SetLogFile may have turned logging off while the entry was being
    // built.
    if (!g_log.on) {
        g_log.lock.UnLock();
        return 0;
    }
    if (g_log.fd < 0 && !OpenLogFile()) {
        g_log.lock.UnLock();
        return 1;
    }
    // With the text "abc" the entry has 21 bytes of stamp line, 3 of text, 4 for two line ends and
    // the NUL, 29 in all, so the position moves by 28.
    if (WriteAll(g_log.fd, entry.data(), entry.size(), g_log.pos)) {
        // The NUL marks the write position: the next entry starts on it.
        g_log.pos += static_cast<off_t>(entry.size() - 1);
        // Tested after the write, so an entry is never split and the file may pass the limit by
        // part of one entry. Older text behind the new NUL stays until it is overwritten.
        if (g_log.pos >= g_log.limit.load()) g_log.pos = 0;
    } else {
        CloseLogFile();  // the next entry opens it again
    }
    g_log.lock.UnLock();
    return 1;
}

}  // namespace basekit

extern "C" {

void SetLogFile(const char* path) {
    g_log.lock.Lock();
    if (!g_log.pathSet) {
        g_log.pathSet = true;
        // Earlier entries may have opened the default file; the next one must open the new path.
        CloseLogFile();
        if (!path || !*path) {
            g_log.on = false;
        } else {
            strncpy(g_log.path, path, kPathRoom - 1);
            g_log.path[kPathRoom - 1] = '\0';
        }
    }
    g_log.lock.UnLock();
}

// The limit keeps the full 64-bit product and only the return value is clamped: 2097152 KiB sets
// 2147483648 bytes but returns INT_MAX. With zero or less, each entry is written at the start of
// the file.
int SetLogFileSize(int kib) {
    long long bytes = static_cast<long long>(kib) * 1024;
    g_log.limit = bytes;
    if (bytes > INT_MAX) return INT_MAX;
    if (bytes < INT_MIN) return INT_MIN;
    return static_cast<int>(bytes);
}

int WriteLog(const char* format, ...) {
    if (!g_log.on) return 0;
    std::string text;
    try {
        va_list ap;
        va_start(ap, format);
        text = VFormat(format, ap);
        va_end(ap);
    } catch (const std::bad_alloc&) {}
    // If formatting ran out of memory, the text is empty and only the time stamp is logged.
    return basekit::WriteEntry(text.data(), text.size());
}

int WriteLogNP(const char* text) { return basekit::WriteEntry(text, text ? strlen(text) : 0); }

void ThWriteLog(const char* format, ...) {
    char line[kLineRoom] = {};
    if (format) {
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(line, sizeof line, format, ap);
        va_end(ap);
    }
    // Held across Queue so that the writer cannot be detached and deleted in the middle of the
    // call.
    pthread_mutex_lock(&g_log.writerSlot);
    if (g_log.writer) {
        g_log.writer->Queue(line);
        pthread_mutex_unlock(&g_log.writerSlot);
        return;
    }
    pthread_mutex_unlock(&g_log.writerSlot);
    basekit::WriteEntry(line, strlen(line));
}

int CreateWriteLogThrd(void) {
    // Finishes a previous writer first: its queue is written and its thread joined before a new
    // one exists.
    delete TakeWriter();
    LogWriter* w = nullptr;
    try {
        w = new LogWriter;
    } catch (...) {
        return 0;
    }
    if (!w->Start()) {
        delete w;  // without its thread the queue would never drain: write directly
        return 0;
    }
    // Published only after its thread runs, so no line is queued to a writer without one.
    pthread_mutex_lock(&g_log.writerSlot);
    g_log.writer = w;
    pthread_mutex_unlock(&g_log.writerSlot);
    return 0;
}

// Blocks until the queued lines are written; later lines are written directly.
void EndWriteLogThrd(void) { delete TakeWriter(); }

void HexDump(const void* data, int count) { Dump(data, count, "%02X ", "HexDump: Allocate memory lost !!!"); }

void DataDump(const void* data, int count, int mode) {
    if (mode == 0)
        HexDump(data, count);
    else if (mode == 1)
        Dump(data, count, "%03d ", "Basekit : HexDump: Allocate memory lost !!!");
}

void BK_LogSysError(int toLog, char* buffer, unsigned int bufferSize, int errorCode, const char* format, ...) {
    const bool withBuffer = buffer && bufferSize > 0;
    // Cleared first, so the caller finds an empty string on each early return.
    if (withBuffer) memset(buffer, 0, bufferSize);
    if (!toLog && !withBuffer) return;
    char* sys = SystemText(errorCode);
    if (!sys) return;

    size_t area = 4096;
    // Room for the caller's text: the buffer's size when only the buffer is filled, otherwise at
    // least 4096. With logging on and a 256-byte buffer, the log gets up to 4095 characters of it
    // while the buffer's copy is cut to 255 in total.
    if (withBuffer && (!toLog || bufferSize >= 4096)) area = bufferSize;
    std::string text;
    try {
        text.assign(area, '\0');
        va_list ap;
        va_start(ap, format);
        int n = format ? std::vsnprintf(text.data(), area, format, ap) : 0;
        va_end(ap);
        // vsnprintf returns the length it needed, not what it stored, hence the cap at area - 1.
        text.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), area - 1));
    } catch (const std::bad_alloc&) {
        BK_FreeMem(sys);
        return;
    }
    if (toLog) WriteLog("%s 系统错误号:%u, 错误:%s", text.c_str(), static_cast<unsigned>(errorCode), sys);
    if (withBuffer)
        std::snprintf(buffer, bufferSize, "%s 系统错误号:%u, 错误:%s", text.c_str(), static_cast<unsigned>(errorCode),
                      sys);
    BK_FreeMem(sys);
}

char* BK_GetErrStr(int errorCode) { return SystemText(errorCode); }

int BK_GetNetErrno(void) { return errno; }
int GetNetError(void) { return errno; }

}  // extern "C"
