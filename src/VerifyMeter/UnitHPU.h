#pragma once
// The bench controller: THP8320 drives the bench "凯 普 台 体" through the bench source server
// (BenchSource.h) with the settings of the combo boxes it puts on a panel of the calibration
// window.
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QWidget;

class THP8320 {
public:
    // The bench settings' combo boxes, by object name.
    static constexpr const char* kPort = "cbPort";
    static constexpr const char* kMaxTries = "cbMaxTries";
    static constexpr const char* kWiring = "cbWiring";
    static constexpr const char* kPulse = "cbPulseConstant";
    static constexpr const char* kVoltage = "cbVoltage";
    static constexpr const char* kCurrent = "cbCurrent";
    static constexpr const char* kLoad = "cbLoad";
    static constexpr const char* kTurns = "cbTurns";
    static constexpr const char* kPowerFactor = "cbPowerFactor";
    static constexpr const char* kFrequency = "cbFrequency";
    static constexpr const char* kPhase = "cbPhase";
    static constexpr const char* kDirection = "cbDirection";
    static constexpr const char* kSequence = "cbSequence";

    // The 13 labelled combo boxes into panel (which gets a layout), with their defaults.
    void BuildBenchPanel(QWidget& panel);

    bool RaiseSource();
    bool LowerSource();
    bool CloseSource();
    // Waits 4 s, then reads the position's error; true when it was read (ErrorText holds it).
    bool ReadPositionError(int position);
    // Connects the position: three raw commands, each followed by 100 ms.
    void SendPositionCommand(int position);

    int MaxTries() const;
    int BenchVoltage() const;
    double BenchCurrent() const;
    // The error text read last ("-" while a read is under way).
    const std::string& ErrorText() const { return FLastError; }

    void SetPulseConstant(const QString& text);
    void SetVoltage(const QString& text);
    void SetPhase(const QString& text);
    void SetWiring(const QString& text);
    void SetPowerFactor(const QString& text);

    QString Text(const char* combo) const;

    // How the controller waits (default: Delay on the wait clock); the calibration window
    // gives its own, which ends a run that was stopped.
    std::function<void(unsigned ms)> Wait;

    // The machine's serial ports, in order (QSerialPortInfo); tests give their own.
    static std::function<QStringList()> PortLister;

private:
    QComboBox* Combo(const char* name) const;
    void Pause(unsigned ms);

    QPointer<QWidget> FPanel;
    std::string FLastError;
};

// The one controller of the bench.
THP8320& HP8320();

// The port number passed to the bench: the trailing digits of the port name ("COM3" 3,
// "COM12" 12), 0 when it ends in none.
int BenchPortNumber(const QString& portName);
// The bench wiring code of a 相线 text (三相四线 5 ... 三相三线正弦无功 4); 0 for another text.
int BenchWiringCode(const QString& wiring);
// A raw command's bytes as a text of 16-bit characters, low byte first.
std::u16string BenchCommandText(const std::vector<uint8_t>& bytes);
