// Arbitrary bytes as the messages of an update server, one after another, through the client's
// message handling: every reply is the one its message asks for, a message that cannot be taken
// raises the error the client reports, no file is made outside the folder "TEMP" or grows past
// the size announced, and only plain names are listed for installing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "console/SelfUpdateReceiver.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0: the operator's answer to a newer version (bit 0). Then messages, each its length
    // (two bytes, little-endian) and its bytes, as one read of the socket brings it.
    uint8_t ctl;
    if (!TakeControlByte(data, size, ctl)) return 0;
    const std::string root = FuzzTempDir();
    const std::string temp = root + "TEMP/";
    fs::create_directories(temp);

    TSelfUpdateReceiver receiver;
    receiver.TempDir = temp;
    receiver.LocalVersion = "3.0.38";
    std::vector<uint8_t> reply;
    receiver.Reply = [&reply](const std::vector<uint8_t>& r) {
        FuzzCheck(reply.empty());  // one reply a message
        reply = r;
    };
    receiver.AcceptNewer = [ctl] { return (ctl & 1) != 0; };
    receiver.Declined = [&temp] { fs::remove_all(temp); };
    receiver.Ended = [] {};

    uint64_t largestSize = 0;
    size_t pos = 0;
    while (pos + 2 <= size) {
        const size_t n = std::min<size_t>(data[pos] | (data[pos + 1] << 8), size - pos - 2);
        pos += 2;
        const std::vector<uint8_t> msg(data + pos, data + pos + n);
        pos += n;
        if (msg.empty()) continue;
        if (msg[0] == umFileSize && msg.size() >= 9) {
            uint64_t announced = 0;
            for (int i = 8; i >= 1; --i) announced = (announced << 8) | msg[static_cast<size_t>(i)];
            largestSize = std::max(largestSize, announced);
        }
        reply.clear();
        bool failed = false;
        try {
            receiver.HandleMessage(msg);
        } catch (const std::runtime_error&) {
            receiver.CloseFile();
            failed = true;
        }
        using R = std::vector<uint8_t>;
        switch (msg[0]) {
            case umFileName:
                FuzzCheck(failed ? reply.empty() : reply == R{0x01, 0x05});
                break;
            case umFileSize:
                FuzzCheck(failed ? reply.empty() : reply == R{0x05, 0x02});
                break;
            case umFileData:
                FuzzCheck(failed ? reply.empty() : (reply == R{0x02, 0x02} || reply == R{0x04}));
                break;
            case umVersion:
                FuzzCheck(failed ? reply.empty() : (reply == R{0x03, 0x01} || reply == R{0x03, 0x04}));
                break;
            default:
                FuzzCheck(!failed && reply.empty());
                break;
        }
    }

    for (const std::string& name : receiver.Received())
        FuzzCheck(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos);
    receiver.DropPartial(true);
    for (const auto& e : fs::directory_iterator(root)) FuzzCheck(e.path().filename() == "TEMP");
    if (fs::exists(temp)) {
        for (const auto& e : fs::directory_iterator(temp)) {
            FuzzCheck(e.is_regular_file());
            FuzzCheck(e.file_size() <= largestSize);
        }
        fs::remove_all(temp);
    }
    return 0;
}
