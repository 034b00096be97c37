/*
 * Turns the raw bytes of an FTP control connection into command lines and answers them through the
 * reply sink. Feed joins the pieces in pending_, cuts at each LF and hands the line to Handle,
 * which picks the reply by verb and passes listings and file contents to Transfer. Greet, Feed and
 * Transfer set the time stamps that MsLeft turns into a deadline, and the sink may ask for that
 * deadline in the middle of a reply, so stamps are set before sending. Once closed_ is set, Feed
 * refuses further input.
 */
#include "platform/FtpSession.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Compares a lowered copy, so "FTP" and "Guest" count too. The cast to unsigned char is needed
// because tolower is undefined for negative char values.
bool IsAnonymous(const std::string& user) {
    std::string u = user;
    for (char& c : u) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return u == "anonymous" || u == "ftp" || u == "guest";
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// A steady clock does not jump when the system time is changed, so the limits neither expire early
// nor stretch.
int64_t TFtpSession::SteadyClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Settings and Data are kept as references, so both must outlive the session.
TFtpSession::TFtpSession(const TFtpSettings& Settings, TFtpDataLink& Data,
                         std::function<void(const std::string&)> Reply)
    : Clock(SteadyClockMs),
      settings_(Settings),
      data_(Data),
      reply_(std::move(Reply)) {}

// Must run before MsLeft is asked: until then the stamps are 0 and the deadlines would count from
// the clock's origin.
void TFtpSession::Greet() {
    greetedAt_ = lastCommandAt_ = Clock();
    Send(std::string("220 ") + kGreeting);
}

// Takes the idle or line deadline, then caps it by the login deadline until a first login. With
// limits of 30 and 300 s, a greeting at 0 and a command at 20 s, idle would end at 320 s, but
// without a login the session is due at 30 s.
int64_t TFtpSession::MsLeft() const {
    const int64_t loginMs = static_cast<int64_t>(settings_.LoginSeconds) * 1000;
    int64_t due = pending_.empty() ? lastCommandAt_ + static_cast<int64_t>(settings_.IdleSeconds) * 1000
                                   : lineStartedAt_ + loginMs;
    if (!loginDone_) due = std::min(due, greetedAt_ + loginMs);
    return std::max<int64_t>(0, due - Clock());
}

bool TFtpSession::Feed(const char* Bytes, size_t Size) {
    if (closed_) return false;
    int64_t now = Clock();
    const char* end = Bytes + Size;
    while (Bytes < end) {
        const char* nl = std::find(Bytes, end, '\n');
        // The part of the line that fits is kept; a line that cannot fit ends the connection
        // at once, so nothing of it is ever taken for a command of its own.
        const size_t room = kMaxLine + 1 - pending_.size();  // + 1 for a CR before the LF
        // Without an LF, nl equals end and take is all that is left. pending_ never exceeds
        // kMaxLine + 1 bytes, so room cannot wrap below zero; with 4000 bytes held, 97 more fit.
        const size_t take = static_cast<size_t>(nl - Bytes);
        if (take > room) {
            Send("500 Command line too long.");
            closed_ = true;
            return false;
        }
        // Only the first byte sets the stamp; later pieces do not extend the line's time.
        if (pending_.empty() && take > 0) lineStartedAt_ = now;
        pending_.append(Bytes, take);
        if (nl == end) break;
        Bytes = nl + 1;
        std::string line;
        // Emptying pending_ before Handle makes MsLeft apply the idle limit, not the line limit,
        // while the reply goes out.
        line.swap(pending_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Catches 4097 bytes whose last one was not a CR: they fit in room but exceed the limit.
        if (line.size() > kMaxLine) {
            Send("500 Command line too long.");
            closed_ = true;
            return false;
        }
        // The idle time counts from here while the reply waits to go out, so a client that
        // sends without reading is closed on time.
        lastCommandAt_ = Clock();
        if (!Handle(line)) {
            closed_ = true;
            return false;
        }
        // Handle may have run a long transfer that moved lastCommandAt_, so a following line
        // already in this buffer starts its time from there.
        now = lastCommandAt_;
    }
    return true;
}

std::string TFtpSession::HomeFile(const std::string& Name) const {
    std::error_code ec;
    const fs::path home = fs::canonical(fs::path(settings_.Home), ec);
    if (ec || home.empty()) return {};
    std::string rel = Name;
    // Joining a path that starts with "/" would replace home altogether. A name of slashes alone
    // becomes empty and is refused below as the home itself.
    rel.erase(0, rel.find_first_not_of('/'));
    if (rel.find('\0') != std::string::npos) return {};
    // ".." is taken apart by the text first, then links are followed: the file must lie in
    // the home either way.
    const fs::path real = fs::canonical((home / rel).lexically_normal(), ec);
    if (ec) return {};
    // Compares whole path components, not characters: for home /srv/ftp, the path /srv/ftp2/a
    // differs at "ftp2" and is refused, though its text begins the same.
    const auto [h, r] = std::mismatch(home.begin(), home.end(), real.begin(), real.end());
    if (h != home.end() || r == real.end() || !fs::is_regular_file(real, ec)) return {};
    return real.string();
}

// Body runs only once the data connection is open, and that connection is closed before the final
// reply.
void TFtpSession::Transfer(const std::function<bool()>& Body) {
    Send("150 Opening data connection.");
    if (!data_.OpenData()) {
        Send("425 Can't open data connection.");
        return;
    }
    const bool ok = Body();
    data_.CloseData();
    // A transfer may have taken long: the idle time counts from its end.
    lastCommandAt_ = Clock();
    Send(ok ? "226 Transfer complete." : "426 Connection closed; transfer aborted.");
}

// Splits at the first blank only, so a file name may contain spaces. Only QUIT returns false;
// refused commands keep the session open.
bool TFtpSession::Handle(const std::string& Line) {
    const size_t blank = Line.find(' ');
    const std::string verb = Upper(Line.substr(0, blank));
    const std::string arg = blank == std::string::npos ? std::string() : Line.substr(blank + 1);
    if (verb == "USER") {
        user_ = arg;
        loggedIn_ = false;
        Send(IsAnonymous(arg) ? "331 Anonymous login OK, send your complete email as your password."
                              : "331 User name okay, need password.");
        return true;
    }
    if (verb == "PASS") {
        if (user_.empty()) {
            Send("503 Login with USER first.");
            return true;
        }
        loggedIn_ = IsAnonymous(user_) || (user_ == settings_.User && arg == settings_.Password);
        // Stays set when a later USER clears loggedIn_, so the login deadline does not come back.
        loginDone_ = loginDone_ || loggedIn_;
        Send(loggedIn_ ? "230 User logged in, proceed." : "530 Login incorrect.");
        if (loggedIn_ && OnLogin) OnLogin();
        return true;
    }
    if (verb == "QUIT") {
        Send("221 Goodbye.");
        return false;
    }
    if (verb == "NOOP") {
        Send("200 NOOP command successful.");
        return true;
    }
    if (verb == "SYST") {
        Send(std::string("215 ") + kSystemType);
        return true;
    }
    static const char* const known[] = {"PWD", "CWD", "TYPE", "PASV", "PORT", "LIST", "NLST", "RETR", "SIZE"};
    // Checked before the login test, so an unknown verb gets 502 even from a client not logged in.
    if (std::find(std::begin(known), std::end(known), verb) == std::end(known)) {
        Send(verb.empty() ? "500 Syntax error, command unrecognized." : "502 Command not implemented.");
        return true;
    }
    if (!loggedIn_) {
        Send("530 Please login with USER and PASS.");
        return true;
    }
    if (verb == "PWD") {
        Send("257 \"/\" is current directory.");
    } else if (verb == "CWD") {
        // The current directory never changes.
        Send("250 CWD command successful.");
    } else if (verb == "TYPE") {
        Send("200 Type set to " + arg + ".");
    } else if (verb == "PASV") {
        uint32_t ip = 0;
        uint16_t p = 0;
        if (!data_.OpenPassive(ip, p)) {
            Send("425 Can't open passive connection.");
            return true;
        }
        // The address is in host order, high byte first, and the port is split in two: 50000 is
        // sent as 195,80, since 195 * 256 + 80 = 50000.
        Send("227 Entering Passive Mode (" + std::to_string(ip >> 24) + "," + std::to_string((ip >> 16) & 0xFF) + "," +
             std::to_string((ip >> 8) & 0xFF) + "," + std::to_string(ip & 0xFF) + "," + std::to_string(p >> 8) + "," +
             std::to_string(p & 0xFF) + ").");
    } else if (verb == "PORT") {
        unsigned h[6] = {};
        char tail = 0;
        // The trailing %c matches only if text follows the sixth number; n is then 7 and the
        // command is refused, as it is with fewer than six numbers.
        const int n = std::sscanf(arg.c_str(), "%u,%u,%u,%u,%u,%u%c", &h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &tail);
        bool valid = n == 6;
        for (unsigned v : h) valid = valid && v <= 255;
        const uint32_t address = (h[0] << 24) | (h[1] << 16) | (h[2] << 8) | h[3];
        const uint32_t peer = data_.PeerIPv4();
        // Data goes back to the client only, never to a third host.
        if (!valid || peer == 0 || address != peer) {
            Send("500 Illegal PORT command.");
            return true;
        }
        data_.SetActive(address, static_cast<uint16_t>((h[4] << 8) | h[5]));
        Send("200 PORT command successful.");
    } else if (verb == "LIST" || verb == "NLST") {
        const std::string listing =
            verb == "NLST" ? std::string("old\r\ncxb.txt\r\n")
                           : std::string("drwxr-xr-x   1 user     group           0 Jan 01 00:00 old\r\n"
                                         "-rw-r--r--   1 user     group           0 Jan 01 00:00 cxb.txt\r\n");
        Transfer([&] { return data_.WriteData(listing.data(), listing.size()); });
    } else if (verb == "SIZE" || verb == "RETR") {
        const std::string path = HomeFile(arg);
        std::ifstream file;
        if (!path.empty()) file.open(path, std::ios::binary);
        // An empty path leaves the file unopened, so refused and missing names get the same 550.
        // For RETR this comes before Transfer, leaving a prepared data connection unused.
        if (!file.is_open()) {
            Send("550 " + arg + ": No such file.");
            return true;
        }
        if (verb == "SIZE") {
            std::error_code ec;
            const auto size = fs::file_size(path, ec);
            Send(ec ? "550 " + arg + ": No such file." : "213 " + std::to_string(size));
            return true;
        }
        Transfer([&] {
            std::string buf(65536, '\0');
            for (;;) {
                // A short last read sets both eof and fail, so its bytes are sent first and eof is
                // tested before failure. A file of 70000 bytes goes out as 65536 and 4464; an
                // empty one sends nothing and still succeeds.
                file.read(buf.data(), static_cast<std::streamsize>(buf.size()));
                const auto n = static_cast<size_t>(file.gcount());
                if (n > 0 && !data_.WriteData(buf.data(), n)) return false;
                if (file.eof()) return true;
                if (!file) return false;
            }
        });
    }
    return true;
}
