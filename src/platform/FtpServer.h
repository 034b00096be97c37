#pragma once
// The program's small FTP service, from which terminals fetch their upgrade files: the
// commands of FtpSession.h, one thread per session. At most MaxSessions are served at once (a
// client beyond them gets 421 and is closed); a session that has not logged in, or not
// finished a command line, within LoginSeconds, or sent no command for IdleSeconds, is closed
// (so slow and silent clients give their places up to terminals). A transfer whose client
// reads nothing fails only after IdleSeconds: a client still connected may pause its reading
// that long. A reply waits for its client within the session's own limits only, and a session
// reads no more than 16 KB ahead of its commands: a client that sends without reading holds
// neither its place past those limits nor the program's memory. Every wait of a session is cut into short steps
// that look at the stop flag, so Stop returns at once (within a few tenths of a second)
// whatever the clients do.
//
//   TFtpServer ftp;
//   ftp.AfterUserLogin = [] { ... };   // runs in the thread that owns ftp
//   ftp.Start(settings);               // false: the port could not be opened (ErrorText)
//   ftp.Stop();                        // ends every session and waits for its thread
#include <QTcpServer>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/FtpSession.h"

class TFtpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr const char* kGreeting = TFtpSession::kGreeting;
    static constexpr const char* kSystemType = TFtpSession::kSystemType;

    explicit TFtpServer(QObject* parent = nullptr);
    ~TFtpServer() override;

    bool Start(const TFtpSettings& settings);
    void Stop();
    bool Active() const { return isListening(); }
    quint16 Port() const { return serverPort(); }
    std::string ErrorText() const { return errorString().toStdString(); }
    // Sessions whose threads have not ended yet.
    int SessionCount();

    // A user has logged in (anonymous or the configured account); queued to this object's
    // thread.
    std::function<void()> AfterUserLogin;
    // The clock the sessions' limits are read on, in milliseconds, from their threads; empty:
    // TFtpSession::SteadyClockMs. Tests set their own before Start.
    std::function<int64_t()> Clock;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    struct TConnection {
        std::thread Thread;
        std::atomic<bool> Done{false};
    };
    void Serve(qintptr socketDescriptor, TConnection& conn);
    void ReapFinished();

    TFtpSettings settings_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::list<std::unique_ptr<TConnection>> connections_;
};
