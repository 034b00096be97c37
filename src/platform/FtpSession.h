#pragma once
// The commands of one FTP control connection, without sockets: bytes or lines go in, reply
// lines come out through a sink, and the data connection is reached through TFtpDataLink. The
// service (FtpServer.h) runs one per connection; a test or a fuzz target drives it directly.
// The session also keeps the times its limits count from (LoginSeconds, IdleSeconds); the
// service asks MsLeft and closes the connection when it reaches 0, also while a reply waits
// to go out (the idle time counts from the command whose reply waits).
//
// Known commands: USER, PASS, SYST, PWD, CWD, TYPE, PASV, PORT, LIST, NLST, RETR, SIZE, NOOP,
// QUIT; every other one gets 502, so nothing is ever written. RETR and SIZE serve the files of
// the home folder only; the listing is fixed ("old" and "cxb.txt") and the current directory
// stays "/". A line longer than kMaxLine gets one 500 and ends the connection.
//
//   TFtpSession s(settings, link, [&](const std::string& reply) { ... });
//   s.Greet();
//   if (!s.Feed(bytes, n)) close();   // QUIT, or an over-long line
//   if (s.MsLeft() == 0) close();      // too slow: "421 Timeout."
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// [FTPServer] of Config.INI (read by the console).
struct TFtpSettings {
    int Port = 21;
    std::string Home;  // the folder RETR and SIZE serve
    std::string User = "qm417k";
    std::string Password = "qm417k";
    // Sessions served at once; a client beyond them gets 421 and is closed.
    int MaxSessions = 200;
    // A session that has not logged in this long after its greeting, or has not finished a
    // command line this long after its first byte, gets 421 and is closed: slow or silent
    // clients cannot hold the sessions terminals need.
    int LoginSeconds = 30;
    // A session that sends no command for this long after its last one gets 421 and is closed.
    int IdleSeconds = 300;
    // The address listened on: empty for every interface (tests use "127.0.0.1").
    std::string ListenAddress;
};

// The data side of one control connection.
class TFtpDataLink {
public:
    virtual ~TFtpDataLink() = default;
    // PASV: listens for the data connection; the IPv4 address and port to announce, false
    // when no listener could be opened.
    virtual bool OpenPassive(uint32_t& Ip, uint16_t& Port) = 0;
    // The control connection's peer as an IPv4 address, 0 when it is none.
    virtual uint32_t PeerIPv4() const = 0;
    // PORT: the next transfer connects to this address (and the passive listener goes).
    virtual void SetActive(uint32_t Ip, uint16_t Port) = 0;
    // The data connection of the next transfer, as the last PASV or PORT set it; false when
    // none came. Each PASV or PORT serves one transfer.
    virtual bool OpenData() = 0;
    // All bytes, or false (the connection failed, the service stops, or the client read
    // nothing for as long as its session may stay idle).
    virtual bool WriteData(const char* Data, size_t Size) = 0;
    virtual void CloseData() = 0;
};

class TFtpSession {
public:
    static constexpr const char* kGreeting = "Indy FTP Server ready.";
    static constexpr const char* kSystemType = "WIN32";
    // The longest command line, line end not counted.
    static constexpr size_t kMaxLine = 4096;

    TFtpSession(const TFtpSettings& Settings, TFtpDataLink& Data, std::function<void(const std::string&)> Reply);

    // The greeting; the time to log in counts from here.
    void Greet();
    // Bytes read from the control connection: every whole line in order. False when the
    // connection is to close; what follows is ignored. Holds at most kMaxLine + 2 bytes.
    bool Feed(const char* Bytes, size_t Size);
    // One command line without its line end. False when the connection is to close.
    bool Handle(const std::string& Line);

    bool LoggedIn() const { return loggedIn_; }
    // Milliseconds until the session is to be closed, 0 when it is due: LoginSeconds after
    // the greeting until a first login; LoginSeconds after the first byte of a command line
    // until the line is finished; IdleSeconds after the last command (or the end of its
    // transfer) while no line is under way. Asked from the reply sink too: a reply waits for
    // its client no longer than this.
    int64_t MsLeft() const;
    // The clock the limits are read on, in milliseconds (SteadyClockMs; tests set their own).
    std::function<int64_t()> Clock;
    static int64_t SteadyClockMs();
    // A user has logged in (in the thread that feeds the session).
    std::function<void()> OnLogin;

private:
    void Send(const std::string& Line) { reply_(Line); }
    void Transfer(const std::function<bool()>& Body);
    // The home file a name stands for; empty when it is none (or lies outside the home).
    std::string HomeFile(const std::string& Name) const;

    const TFtpSettings& settings_;
    TFtpDataLink& data_;
    std::function<void(const std::string&)> reply_;
    std::string pending_;  // an unfinished line
    std::string user_;
    bool loggedIn_ = false;
    bool loginDone_ = false;  // logged in once: the time to log in no longer counts
    bool closed_ = false;
    int64_t greetedAt_ = 0;
    int64_t lineStartedAt_ = 0;  // the first byte of pending_
    int64_t lastCommandAt_ = 0;
};
