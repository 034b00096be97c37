#pragma once
// The program's small FTP service, from which terminals fetch their upgrade files. It serves
// each connection in a thread of its own and knows USER, PASS, SYST, PWD, CWD, TYPE, PASV,
// PORT, LIST, NLST, RETR, SIZE, NOOP and QUIT; every other command gets 502, so nothing is
// ever written. RETR and SIZE serve the files of the home folder only; the listing is fixed
// ("old" and "cxb.txt") and the current directory stays "/".
//
//   TFtpServer ftp;
//   ftp.AfterUserLogin = [] { ... };   // runs in the thread that owns ftp
//   ftp.Start(settings);               // false: the port could not be opened (ErrorText)
//   ftp.Stop();                        // ends every connection and waits for its thread
#include <QHostAddress>
#include <QTcpServer>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct TFtpSettings {
    int Port = 21;
    std::string Home;  // the folder RETR and SIZE serve
    std::string User = "qm417k";
    std::string Password = "qm417k";
    QHostAddress ListenAddress = QHostAddress::Any;
};

class TFtpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr const char* kGreeting = "Indy FTP Server ready.";
    static constexpr const char* kSystemType = "WIN32";

    explicit TFtpServer(QObject* parent = nullptr);
    ~TFtpServer() override;

    bool Start(const TFtpSettings& settings);
    void Stop();
    bool Active() const { return isListening(); }
    quint16 Port() const { return serverPort(); }
    std::string ErrorText() const { return errorString().toStdString(); }

    // A user has logged in (anonymous or the configured account); queued to this object's
    // thread.
    std::function<void()> AfterUserLogin;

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
