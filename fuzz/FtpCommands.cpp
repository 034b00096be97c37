// Arbitrary bytes as what an FTP client sends on the control connection, in reads of the
// input's choice, through the session's line handling: the replies do not depend on how the
// bytes were cut into reads (checked for half of the inputs), and neither does the time an
// open session has left (a line under way or not, logged in or not); every reply is one line
// with a code; nothing reaches the data side before a login; data goes back to the client's own
// address only; and no file is served but those of the home folder (a link out of it, and ".."
// names, serve nothing).
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Every path looked up and every transfer allocates and frees buffers of kilobytes: with the
// default quarantine of 256 MB each input runs on memory never touched before.
#define FUZZ_ASAN_OPTIONS "max_malloc_fill_size=0:quarantine_size_mb=32"
#include "FuzzCommon.h"
#include "platform/FtpSession.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPeer = 0x7F000001;
const std::string kOutside = "OUTSIDE THE HOME";

struct TLink : TFtpDataLink {
    uint8_t Ctl = 0;
    const TFtpSession* Session = nullptr;
    std::string Sent;       // what went over data connections
    std::vector<std::string> Trace;

    bool OpenPassive(uint32_t& Ip, uint16_t& Port) override {
        FuzzCheck(Session->LoggedIn());
        Trace.push_back("pasv");
        Ip = kPeer;
        Port = 2121;
        return (Ctl & 2) == 0;
    }
    uint32_t PeerIPv4() const override { return (Ctl & 4) ? 0 : kPeer; }
    void SetActive(uint32_t Ip, uint16_t Port) override {
        FuzzCheck(Session->LoggedIn() && Ip == kPeer);
        Trace.push_back("port " + std::to_string(Port));
    }
    bool OpenData() override {
        FuzzCheck(Session->LoggedIn());
        Trace.push_back("open");
        return (Ctl & 8) == 0;
    }
    bool WriteData(const char* Data, size_t Size) override {
        Sent.append(Data, Size);
        return (Ctl & 16) == 0;
    }
    void CloseData() override { Trace.push_back("close"); }
};

// The home folder with two files, a link to a file outside and a link to the folder above.
const TFtpSettings& Settings() {
    static const TFtpSettings settings = [] {
        const std::string root = FuzzTempDir();
        TFtpSettings s;
        s.Home = root + "home";
        s.LoginSeconds = 30;  // unlike the idle time, so MsLeft tells a line under way
        s.IdleSeconds = 300;
        fs::create_directories(s.Home + "/sub");
        std::ofstream(s.Home + "/upgrade.bin", std::ios::binary) << "HOME FILE ONE";
        std::ofstream(s.Home + "/sub/b.txt", std::ios::binary) << "HOME FILE TWO";
        std::ofstream(root + "secret", std::ios::binary) << kOutside;
        std::error_code ignored;
        fs::create_symlink(root + "secret", s.Home + "/out", ignored);
        fs::create_directory_symlink(root, s.Home + "/up", ignored);
        return s;
    }();
    return settings;
}

struct TRun {
    std::vector<std::string> Replies;
    TLink Link;
    bool Open = true;
    int64_t Left = 0;
};

// Feeds the bytes in reads of Cut bytes (0: all at once).
void Run(TRun& run, uint8_t ctl, const uint8_t* data, size_t size, size_t cut) {
    run.Link.Ctl = ctl;
    TFtpSession session(Settings(), run.Link, [&run](const std::string& line) { run.Replies.push_back(line); });
    session.Clock = [] { return int64_t{0}; };  // time stands still: the limits tell the state
    run.Link.Session = &session;
    session.Greet();
    size_t at = 0;
    while (at < size) {
        const size_t n = cut == 0 ? size - at : std::min(cut, size - at);
        const size_t before = run.Replies.size();
        const bool open = session.Feed(reinterpret_cast<const char*>(data + at), n);
        if (!run.Open) FuzzCheck(!open && run.Replies.size() == before);  // closed stays closed
        run.Open = run.Open && open;
        at += n;
    }
    run.Left = session.MsLeft();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: bits 1-4 how the data side fails (no passive listener, no peer address, no data
    // connection, a write that fails). Byte 1: the size of the reads (at least 1). The rest is
    // the client's bytes.
    if (size < 2) return 0;
    const uint8_t ctl = data[0];
    const size_t cut = (data[1] & 63) + 1;
    data += 2;
    size -= 2;

    TRun cutUp;
    Run(cutUp, ctl, data, size, cut);
    // The same bytes in one read, for half of the inputs (a second session doubles the cost).
    if (FuzzBuildsText(data, size, 2)) {
        TRun whole;
        Run(whole, ctl, data, size, 0);
        FuzzCheck(whole.Replies == cutUp.Replies && whole.Link.Trace == cutUp.Link.Trace &&
                  whole.Link.Sent == cutUp.Link.Sent && whole.Open == cutUp.Open &&
                  (!whole.Open || whole.Left == cutUp.Left));
    }

    for (const std::string& r : cutUp.Replies) {
        FuzzCheck(r.size() >= 4 && r[0] >= '1' && r[0] <= '5' && std::isdigit(static_cast<unsigned char>(r[1])) &&
                  std::isdigit(static_cast<unsigned char>(r[2])) && r[3] == ' ');
        FuzzCheck(r.find('\n') == std::string::npos);
    }
    FuzzCheck(cutUp.Link.Sent.find(kOutside) == std::string::npos);
    FuzzCheck(cutUp.Left == 30000 || cutUp.Left == 300000);
    return 0;
}
