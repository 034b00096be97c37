#pragma once
// The client side of the self-update exchange without the socket: one server message at a
// time in, the client's reply out, the files received into the folder "TEMP". TSelfUpdate
// (console/SelfUpdate.h) owns the connection and hands every message here.
//
// Messages: first byte the kind, then 1 umFileName (name, ended by a zero byte), 2 umFileData
// (the next part, up to 2048 bytes), 3 umVersion (major, minor, build), 4 umEnd, 5 umFileSize
// (8 bytes, little-endian). Only files received whole are listed for installing; a name with a
// folder part is refused.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

enum TSelfUpdateMsgKind : uint8_t {
    umFileName = 1,
    umFileData = 2,
    umVersion = 3,
    umEnd = 4,
    umFileSize = 5,
};

class TSelfUpdateReceiver {
public:
    // The folder files are received into, ending in '/'.
    std::string TempDir;
    // The running program's version ("3.0.38"), compared with the server's.
    std::string LocalVersion;

    std::function<void(const std::vector<uint8_t>&)> Reply;  // the client's reply to a message
    std::function<bool()> AcceptNewer;  // the server's version is newer: the operator agrees
    std::function<void()> Declined;     // after the reply to a version not taken
    std::function<void()> Ended;        // umEnd: the last file is closed

    // One message (not empty). Raises std::runtime_error for a message that cannot be taken
    // (a short size or version, a bad name, a file that cannot be written).
    void HandleMessage(const std::vector<uint8_t>& Msg);

    // A new connection: no file, nothing received.
    void Reset();
    // A file is being received.
    bool Running() const { return running_; }
    // The announced size and the bytes received of the file in hand.
    uint64_t Size() const { return size_; }
    uint64_t Got() const { return got_; }
    const std::string& ServerVersion() const { return serverVersion_; }
    // The files received whole, in order.
    const std::vector<std::string>& Received() const { return received_; }
    // The transfer ends unfinished: the open file is removed; ForgetReceived also drops the
    // list of files received whole.
    void DropPartial(bool ForgetReceived);
    // After a failed message: the open file is closed where it stands.
    void CloseFile();

private:
    void Send(std::initializer_list<uint8_t> bytes);
    void CloseFile(bool keep);

    std::string fileName_;
    std::ofstream file_;
    uint64_t size_ = 0;
    uint64_t got_ = 0;
    bool running_ = false;
    std::string serverVersion_;
    std::vector<std::string> received_;
};
