#pragma once
// The main window: owner of the channels, registries, frame settings and panes. The logic
// lives in plain classes (settings, panes and logs); the window wires them to its controls.
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "console/Config.h"
#include "console/FrameHelpers.h"
#include "console/Panes.h"

class QCheckBox;
class QTimer;

class TMainForm : public QMainWindow, public TChannelSettings {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Frame settings in use.
    TMainStationConfigRecord FConfig;

    // Config.INI -> FConfig and the channel settings; and back.
    void ReadConfig();
    void WriteConfig();
    // "报文配置": the frame-settings dialog; OK stores the settings.
    void BtnConfigClick();

    // The text sinks every registry and data unit writes through.
    void OutputMessage(const std::string& text, uint8_t level);
    void OutputMessage2(const std::string& text, uint8_t level);
    TPaneLogs& PaneLogs() { return *logs_; }
    void FlushLogs(int keep) { logs_->FlushLogs(keep); }
    // "清空信息": both panes emptied.
    void BtnClearClick();
    void cbLogDownClick();
    void cbLogUpClick();
    void TimerLogTimer();

    static bool CheckFrame(const uint8_t* data, int len) { return ::CheckFrame(data, len); }
    static uint8_t FrameChecksum(const uint8_t* data, int n) { return ::FrameChecksum(data, n); }
    static bool ReadIpEdit(QLineEdit* edit, uint8_t* ip) { return ::ReadIpEdit(edit, ip); }

    // The downlink and uplink panes; windows add plain lines with Add (in the pane's current
    // colour) and read them through the pane (its widget is Edit(), object name as the pane's).
    TPane* RichEdit1;
    TPane* RichEdit2;
    QCheckBox* cbLogDown;
    QCheckBox* cbLogUp;
    QTimer* TimerLog;

private:
    std::unique_ptr<TPaneLogs> logs_;
};

// The one main window of the process; null before it is created and after it is freed.
extern QPointer<TMainForm> MainForm;
