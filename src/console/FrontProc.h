#pragma once
// The private messages between the console and a front-end processor (channel 1): the
// console sends a terminal's archive record and a request to refresh the online states; the
// front-end processor answers the archive, reports terminals logging in and out and sends the
// list of online terminals, which marks the terminal list.
//
// Every message (TFrontFrame), multi-byte values least significant byte first:
//   0 68H | 1 address (4; 0 in requests) | 5 FrontSeq (2) | 7 68H | 8 C kind | 9 L (2) |
//   11 data (L) | 11+L CS (sum of every byte before it) | 12+L 16H
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSendEngine;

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
// for a text that is not four numbers.
std::vector<uint8_t> ParseIpText(const std::string& Text);
// Address of a login or logout notice: bytes 1-2 as hex pairs, "-", bytes 3 (low) and 4 as a
// decimal number padded to four digits.
void FrontAddrText(const uint8_t* Buf, std::string& Text);

class TFrontProc {
public:
    explicit TFrontProc(TSendEngine& engine);

    // An uplink pane line in the PaneColor colour (OutputMessage2).
    std::function<void(const std::string& text, uint8_t level)> OutputMessage2;

    // The refresh request's counter (the archive counter steps in the terminal list).
    TFrontSeq RefreshSeq;

    // The selected terminal's archive record to the front-end processor.
    void SendTermArchive(uint8_t SeqLo, uint8_t SeqHi);
    // "刷新(&R)": every caption loses its marks; on channel 1 the refresh request goes out.
    void RefMenuClick();
    // Writes the refresh request; false when not all bytes were written.
    bool SendFrontRefresh(uint8_t SeqLo, uint8_t SeqHi);
    // One incoming private message of Len bytes (the scans stop at its end).
    void HandleFrontReply(const uint8_t* Buf, size_t Len);

    void FrontLoginNotice(const std::string& HexText, const std::string& Address);
    void FrontLogoutNotice(const std::string& HexText, const std::string& Address);
    void ShowFrontOnlineList(const uint8_t* Buf, size_t Len);
    void ShowFrontMessage(const std::string& Title, const std::string& HexText, const std::string& Result);

private:
    void Up(const std::string& text);

    TSendEngine& engine_;
};
