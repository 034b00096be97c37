#pragma once
// A pseudo-terminal pair standing in for a serial line: the program opens the slave by its
// path, the test reads and writes the master. The master is raw and non-blocking.
//
// The path is a link of the pair's own to the slave, as a device has under /dev/serial. The
// serial port locks its device by name for the whole machine, and the system hands a freed
// pty number out again at once: by its /dev/pts name, a new pair could meet the lock that
// another process's port still holds on the same number while it closes.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        const std::string link = dir_.filePath("tty").toStdString();
        if (dir_.isValid() && ::symlink(name, link.c_str()) == 0) slavePath_ = link;
        termios t{};
        ::tcgetattr(master_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        CloseSlave();
        CloseMaster();
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && !slavePath_.empty(); }
    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // The test keeps its own slave descriptor until the program has opened the device, so
    // that the line stays up; afterwards it lets go of it.
    void CloseSlave() {
        if (slave_ >= 0) ::close(slave_);
        slave_ = -1;
    }
    // Hangs up the line: the program's side sees an I/O failure.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    bool Write(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        QElapsedTimer t;
        t.start();
        while (done < bytes.size() && t.elapsed() < 5000) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done == bytes.size();
    }

    // Reads until count bytes came or timeoutMs passed, keeping the program's message loop
    // running (its writes are flushed from there).
    std::vector<uint8_t> Read(size_t count, int timeoutMs) {
        std::vector<uint8_t> got;
        QElapsedTimer t;
        t.start();
        while (got.size() < count && t.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
                uint8_t buf[8192];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) got.insert(got.end(), buf, buf + n);
            }
        }
        return got;
    }

private:
    QTemporaryDir dir_;
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};
