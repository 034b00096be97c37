#pragma once
// Counts what the process does to the files of a folder, as the kernel sees it (inotify):
// every open of a file, and every file renamed into place (an atomic write). Closes are
// watched too, so that the kernel never merges two opens in a row into one event.
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <string>

class FileEvents {
public:
    explicit FileEvents(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE | IN_MOVED_TO);
    }
    ~FileEvents() {
        if (fd_ >= 0) close(fd_);
    }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Opens and renames-into-place of a file name since the last Take.
    struct Counts {
        int Opens = 0;
        int Renames = 0;
    };
    Counts Take(const std::string& name) {
        Drain();
        Counts c = counts_[name];
        counts_.clear();
        return c;
    }

private:
    void Drain() {
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0) {
                    Counts& c = counts_[e->name];
                    if (e->mask & IN_OPEN) ++c.Opens;
                    if (e->mask & IN_MOVED_TO) ++c.Renames;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

    int fd_;
    std::map<std::string, Counts> counts_;
};
