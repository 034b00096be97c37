// Helpers shared by the Basekit tests.
#pragma once

#include <dirent.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "Basekit.h"

namespace bktest {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "basekit-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        m_path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Polls cond every millisecond for at most the given time; true once it holds.
inline bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline pid_t ThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// State letter of a thread of this process ('S' while it sleeps in a wait).
inline char ThreadState(pid_t tid) {
    std::string stat = ReadFile("/proc/self/task/" + std::to_string(tid) + "/stat");
    size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// True once the thread sleeps in a blocking wait (seen asleep on three polls in a row,
// so a passing nap on the way there does not count).
inline bool WaitUntilBlocked(pid_t tid) {
    int asleep = 0;
    return WaitUntil([&] {
        asleep = ThreadState(tid) == 'S' ? asleep + 1 : 0;
        if (asleep < 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return asleep >= 3;
    });
}

// True once every thread of the process other than the caller sleeps.
inline bool WaitUntilOthersBlocked() {
    const pid_t self = ThreadId();
    return WaitUntil([self] {
        DIR* d = opendir("/proc/self/task");
        if (!d) return false;
        bool all = true;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            pid_t tid = static_cast<pid_t>(std::atoi(e->d_name));
            if (tid != self && ThreadState(tid) != 'S') all = false;
        }
        closedir(d);
        return all;
    });
}

// Waits for a child process at most the given time (then kills it); its exit code,
// or -1 when it did not end by itself or ended by a signal.
inline int WaitChild(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    int status = 0;
    bool done = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The log state of the library is per process: a log test runs its body in a fresh
// run of this program (started anew, so the library is loaded anew). The body's
// failures are printed to the fresh run's error output, which the parent shows; the
// fresh run is ended after a minute at most.
inline void InFreshProcess(const std::function<void()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            ::testing::TestPartResultArray results;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                body();
            }
            int failed = 0;
            for (int i = 0; i < results.size(); ++i) {
                const ::testing::TestPartResult& r = results.GetTestPartResult(i);
                if (!r.failed()) continue;
                ++failed;
                std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
            }
            std::fflush(nullptr);
            _exit(failed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Tests that only log on the side send their entries into one temporary file, so
// nothing lands beside the test program. The first SetLogFile of a process wins.
inline void QuietLog() {
    static TempDir dir;
    SetLogFile(dir.file("side.log").c_str());
}

}  // namespace bktest
