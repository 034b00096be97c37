#pragma once
// The bytes of the private messages between the console and a front-end processor: the
// requests the console builds and the reading of the incoming ones. No window and no list:
// TFrontProc (console/FrontProc.h) sends the requests and applies what a message says.
//
// Every message (TFrontFrame), multi-byte values least significant byte first:
//   0 68H | 1 address (4; 0 in requests) | 5 FrontSeq (2) | 7 68H | 8 C kind | 9 L (2) |
//   11 data (L) | 11+L CS (sum of every byte before it) | 12+L 16H
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The FrontSeq counter of one request kind: before each request the low byte advances by 64
// (64, 128, 192, 0); each return to 0 counts the high byte up, and past 30 both become 0.
struct TFrontSeq {
    uint8_t Low = 0;
    uint8_t High = 0;
    void Step();
};

namespace FrontFrame {
constexpr uint8_t kArchiveKind = 0x08;  // C of the archive request
constexpr uint8_t kRefreshKind = 0x01;  // C of the refresh request
constexpr size_t kArchiveSize = 56;
constexpr size_t kRefreshSize = 23;
// The whole message around data.
std::vector<uint8_t> Build(uint8_t seqLo, uint8_t seqHi, uint8_t kind, const std::vector<uint8_t>& data);
// The archive record of the terminal whose caption (online mark removed) is given, with the
// front-end processor's dotted address.
std::vector<uint8_t> Archive(uint8_t seqLo, uint8_t seqHi, const std::string& caption, const std::string& ipText);
std::vector<uint8_t> Refresh(uint8_t seqLo, uint8_t seqHi);
}  // namespace FrontFrame

// Base-2 digits without leading zeros, followed by one blank.
void IntToBinText(int Value, std::string& Text);
// Text padded to Width with Fill, in front (Left = 1) or behind; longer texts unchanged.
void PadText(const std::string& Text, int Width, char Fill, uint8_t Left, std::string& Result);
// The dotted numbers in order into four bytes (first number first). Raises ConversionError
// for a text that is not four numbers of 0 to 255.
std::vector<uint8_t> ParseIpText(const std::string& Text);
// Address of a login or logout notice: bytes 1-2 as hex pairs, "-", bytes 3 (low) and 4 as a
// decimal number padded to four digits. Buf holds at least 5 bytes.
void FrontAddrText(const uint8_t* Buf, std::string& Text);

// What one incoming message says. The kinds come from bits 5 to 0 of C; others are ignored.
struct TFrontReply {
    enum class TKind { Ignored, ArchiveAnswer, Login, Logout, OnlineList };
    TKind Kind = TKind::Ignored;
    // Byte 0 up to and including the first 16H (or to the end of the bytes), as upper-case
    // hex pairs separated by blanks.
    std::string HexText;
    // The terminal of a login or logout notice.
    std::string Address;
    // The terminals of an online list: 8-byte entries from offset 21 up to the first 16H
    // (count = (its offset - 22) div 8), as far as the bytes hold their address.
    std::vector<std::string> Online;
};

// Reads the Len bytes of one message (a read of up to 8193 bytes); never past them. Fewer
// than the 9 bytes up to C are ignored.
TFrontReply ParseFrontReply(const uint8_t* Buf, size_t Len);
