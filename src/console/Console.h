#pragma once
// The console without its window: channels, terminal list, send engine, front-end processor
// messages, reply dispatch and receive path, built and connected once, in the order their
// references need. The main window owns one and adds its controls; the tests build one.
//
//   TConsole console(config, settings);
//   console.Downlink = [](const std::string& text, uint8_t level) { ... };
//   console.Dispatch.PlugRegistries(...);
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/Channels.h"
#include "console/Config.h"
#include "console/FrontProc.h"
#include "console/ReceivePath.h"
#include "console/ReplyDispatch.h"
#include "console/SendEngine.h"
#include "console/TermList.h"

class TConsole {
public:
    // Owner: the parent of the channels and the owner of the list's dialogs (the main window).
    TConsole(TMainStationConfigRecord& Config, TChannelSettings& Settings, QWidget* Owner = nullptr);
    ~TConsole();
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;

    // The panes every part writes to: downlink and uplink lines with their level. Unset:
    // the lines go nowhere. A box asked for inside a handler (a socket, serial or timer event,
    // any read of the receive path) is a downlink line too, beside the notice's entry.
    std::function<void(const std::string& Text, uint8_t Level)> Downlink;
    std::function<void(const std::string& Text, uint8_t Level)> Uplink;

    // In this order: each takes references to those before it.
    TChannels Channels;
    TTermList Terms;
    TSendEngine Send;
    TFrontProc Front;
    TReplyDispatch Dispatch;
    TReceivePath Receive;
};
