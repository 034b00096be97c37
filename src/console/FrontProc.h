#pragma once
// The private messages between the console and a front-end processor (channel 1): the
// console sends a terminal's archive record and a request to refresh the online states; the
// front-end processor answers the archive, reports terminals logging in and out and sends the
// list of online terminals, which marks the terminal list. Their bytes: console/FrontFrame.h.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/FrontFrame.h"

class TSendEngine;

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
    // Marks exactly the listed terminals online.
    void ShowFrontOnlineList(const std::vector<std::string>& Online);
    void ShowFrontMessage(const std::string& Title, const std::string& HexText, const std::string& Result);

private:
    void Up(const std::string& text);

    TSendEngine& engine_;
};
