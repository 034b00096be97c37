#pragma once
// What a form or tool may ask of the main console: sending frames, the query routines, the
// downlink and uplink panes and the outside security libraries. The console implements it
// once; tests give a fake. Forms hold the interface, never the main window.
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/SendOutcome.h"
#include "platform/SendTarget.h"

class ICommandSends;
class TSendFrameStream;
class TReplySubscriptions;
struct TFrameSender;
class IStationSec;
class IGridSec;
class ICipherBox;

class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // Owner of the editor and tool forms (may be null in tests).
    virtual QWidget* MainWindow() = 0;
    // On the front-end channel: reopens the link and warns when it stays down.
    virtual void CheckFrontLink() = 0;

    // Completes, shows, keeps and sends the frame of the stream (its data unit written).
    virtual bool SendFrame(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn) = 0;
    // The same with the two data-unit identifier bytes given as they are.
    virtual bool SendFrameDA(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint8_t DA1, uint8_t DA2) = 0;
    // A request without data unit; the Pn comes from the point dialog by kind.
    virtual bool QueryFn(uint8_t Afn, uint16_t Fn, uint8_t PnKind) = 0;
    // A request without data unit for one Pn.
    virtual bool SendRequest(uint8_t Afn, uint16_t Fn, uint16_t Pn) = 0;
    // A form whose command sends over time, or after a dialog or question, takes the selected
    // terminal when the command starts (empty when none is selected) and sends each frame of it
    // to that terminal, whatever is selected meanwhile (platform/SendTarget.h): a frame, a frame
    // of several Pn of one group, a request without data unit.
    virtual TSendTarget TakeTarget() = 0;
    virtual bool SendFrameFor(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn, TSendTarget& Target) = 0;
    // Whether a command's terminal is still listed: a command whose terminal has left ends.
    virtual bool Listed(const TSendTarget& Target) = 0;
    virtual bool SendFrameDAFor(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint8_t DA1, uint8_t DA2,
                                TSendTarget& Target) = 0;
    virtual bool SendRequestFor(uint8_t Afn, uint16_t Fn, uint16_t Pn, TSendTarget& Target) = 0;
    // What became of the frame of the last send: went, queued, or not sent and why
    // (platform/SendOutcome.h).
    virtual TSendOutcome Outcome() = 0;
    // The engine a form's command over time sends through, by its watch (platform/CommandWatch.h);
    // null: nothing can be sent.
    virtual ICommandSends* Commands() = 0;
    // A frame that a received frame calls for, to that frame's sender (its address, and on the
    // terminal server the connection it came on), whatever is selected.
    virtual bool SendFrameTo(TSendFrameStream& Stream, uint8_t Afn, uint16_t Fn, uint16_t Pn, const TFrameSender& To) = 0;
    // The replies a form subscribes to while it is open (null: none reach it).
    virtual TReplySubscriptions* Replies() = 0;
    // History and curve requests, with their date dialogs.
    virtual void QueryHistory(uint8_t Afn, uint16_t Fn, uint8_t TagKind, uint8_t PnKind) = 0;
    virtual void QueryCurve(uint8_t Afn, uint16_t Fn, uint8_t PnKind) = 0;

    // A line in the downlink / uplink pane.
    virtual void DownLine(const std::string& Text) = 0;
    virtual void UpLine(const std::string& Text) = 0;

    // The security libraries in use.
    virtual IStationSec& StationSec() = 0;
    virtual IGridSec& GridSec() = 0;
    virtual ICipherBox& CipherBox() = 0;
};
