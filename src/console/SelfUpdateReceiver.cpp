/*
 * Takes the server's messages one at a time: HandleMessage switches on the first byte, updates the
 * file in hand and its counters, then answers through Send. A name opens the file, a size sets
 * size_, data parts raise got_, and a later name or the end message closes the file and lists it
 * when both counts agree. The errors raised here come before the reply, so such a message goes
 * unanswered.
 */
#include "console/SelfUpdateReceiver.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <stdexcept>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/SysUtils.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && UpperCase(s.substr(0, prefix.size())) == UpperCase(prefix);
}

// A received name must stay a plain file name inside "TEMP" and the program folder.
void CheckFileName(const std::string& name) {
    // Runs on the UTF-8 text, where a backslash byte is a real backslash; in GBK it can be the
    // second half of a character.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
        throw std::runtime_error("文件名不合法：" + name);
}

// Major, minor and build of a version text; missing parts count 0.
std::vector<int64_t> VersionNumbers(const std::string& text) {
    std::vector<int64_t> out;
    size_t start = 0;
    while (out.size() < 3) {
        const size_t dot = text.find('.', start);
        out.push_back(StrToInt(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    out.resize(3, 0);
    return out;
}
}  // namespace

void TSelfUpdateReceiver::Send(std::initializer_list<uint8_t> bytes) {
    if (Reply) Reply(std::vector<uint8_t>(bytes));
}

void TSelfUpdateReceiver::Reset() {
    CloseFile(false);
    running_ = false;
    received_.clear();
}

// Leaves size_, got_ and running_ alone, so a further data part of an unfinished file raises
// instead of being written.
void TSelfUpdateReceiver::CloseFile() {
    if (file_.is_open()) file_.close();
}

void TSelfUpdateReceiver::CloseFile(bool keep) {
    if (file_.is_open()) {
        file_.close();
        if (keep && !fileName_.empty()) received_.push_back(fileName_);
    }
    size_ = 0;
    got_ = 0;
}

void TSelfUpdateReceiver::DropPartial(bool ForgetReceived) {
    if (file_.is_open()) {
        file_.close();
        QFile::remove(Q(TempDir + fileName_));
    }
    size_ = 0;
    got_ = 0;
    running_ = false;
    if (ForgetReceived) received_.clear();
}

void TSelfUpdateReceiver::HandleMessage(const std::vector<uint8_t>& msg) {
    if (msg.empty()) return;
    switch (msg[0]) {
        case umFileName: {
            if (running_)
                CloseFile(got_ == size_);
            else if (file_.is_open())
                file_.close();  // announced but never sent: not installed
            size_ = 0;
            got_ = 0;
            running_ = false;
            const auto zero = std::find(msg.begin() + 1, msg.end(), 0);
            std::string name = GbkToUtf8(std::string(msg.begin() + 1, zero));
            // One fixed spelling, whatever the case or trailing text received, because
            // FinishSelfUpdate compares the name exactly.
            if (StartsWithNoCase(name, "Termbench.exe")) name = "Termbench.exe";
            CheckFileName(name);
            fileName_ = name;
            const std::string path = TempDir + name;
            QFile::remove(Q(path));
            file_.open(path, std::ios::binary | std::ios::trunc);
            if (!file_.is_open()) throw std::runtime_error("无法创建文件" + path);
            Send({0x01, 0x05});
            break;
        }
        case umFileSize: {
            running_ = false;
            if (msg.size() < 9) throw std::runtime_error("文件长度消息不完整");
            uint64_t size = 0;
            // Byte 8 is the most significant: bytes 1 to 8 of 00 10 00 00 00 00 00 00 give 0x1000,
            // or 4096.
            for (int i = 8; i >= 1; --i) size = (size << 8) | msg[static_cast<size_t>(i)];
            size_ = size;
            Send({0x05, 0x02});
            break;
        }
        case umFileData: {
            // Set by data, not by the name or size, so Running() stays false until the first part
            // arrives.
            running_ = true;
            if (got_ < size_) {
                if (!file_.is_open()) throw std::runtime_error("没有打开的文件");
                // Never more than the announced size.
                const uint64_t n = std::min<uint64_t>(msg.size() - 1, size_ - got_);
                file_.write(reinterpret_cast<const char*>(msg.data() + 1), static_cast<std::streamsize>(n));
                if (!file_) throw std::runtime_error("写文件失败" + fileName_);
                // Adds the part's full length, not n: with 3000 announced, parts of 2048 and 952
                // match, while 2048 and 1000 give 3048 and the file is not listed.
                got_ += msg.size() - 1;
                Send({0x02, 0x02});
            } else {
                if (file_.is_open()) file_.close();
                size_ = 0;
                got_ = 0;
                Send({0x04});
            }
            break;
        }
        case umVersion: {
            if (running_ && file_.is_open()) file_.close();
            running_ = false;
            if (msg.size() < 4) throw std::runtime_error("版本消息不完整");
            serverVersion_ = IntToStr(msg[1]) + "." + IntToStr(msg[2]) + "." + IntToStr(msg[3]);
            const std::vector<int64_t> local = VersionNumbers(LocalVersion);
            const std::vector<int64_t> server{msg[1], msg[2], msg[3]};
            // Vectors compare part by part, so 3.1.0 is newer than 3.0.38. Without an AcceptNewer
            // callback the version counts as declined.
            if (server > local && AcceptNewer && AcceptNewer()) {
                Send({0x03, 0x01});
                break;
            }
            Send({0x03, 0x04});
            if (Declined) Declined();
            break;
        }
        case umEnd:
            // Only a file received whole is installed.
            CloseFile(got_ == size_);
            running_ = false;
            // Called last, since its handler moves the listed files and needs them closed.
            if (Ended) Ended();
            break;
        default:
            if (running_ && file_.is_open()) file_.close();
            running_ = false;
            break;
    }
}
