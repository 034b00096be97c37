#pragma once
// The program's serial-port component: one port, opened and configured from its properties,
// received data handed over in blocks of at most 4096 bytes, writes queued without blocking.
// It runs in the main thread on QSerialPort; its events are called from the message loop,
// guarded: an error in an event is reported and the port goes on.
//
// CommPort names the device: a device path ("/dev/ttyUSB0", a pty slave ...) is used as it
// is; "COMn" (also with the "//./" prefix the console puts before it) is the n-th serial
// device of the machine, so settings carried over from older installations keep working.
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QSerialPort;

enum emParity { NoParity, OddParity, EvenParity, MarkParity, SpaceParity };
enum emStopBits { OneStopBit, One5StopBits, TwoStopBits };

class TCOMMER : public QObject {
    Q_OBJECT
public:
    // OpenPort results.
    enum : uint8_t {
        OpenOk = 0,
        OpenNoDevice = 1,  // missing or in use
        OpenAlreadyOrNotChar = 2,
        OpenNoCloseEvent = 3,   // kept for the result table; never given here
        OpenNoReadThread = 4,   // idem
        OpenNoWriteThread = 5,  // idem
    };
    // Error byte of OnErrors: line errors in bits 0-3, or this value alone for an I/O failure
    // after which the port no longer reads nor writes (it stays open until ClosePort).
    static constexpr uint8_t IoFailure = 128;
    // Event bits of OnCommEvent.
    static constexpr uint8_t EvRxChar = 0x20;
    static constexpr uint8_t EvTxEmpty = 0x80;

    using TReceiveDataEvent = std::function<void(TCOMMER* Sender, const uint8_t* Buffer, uint16_t BufferLength)>;
    using TErrorsEvent = std::function<void(TCOMMER* Sender, uint8_t ErrType)>;
    using TCommEvent = std::function<void(TCOMMER* Sender, uint8_t EventType)>;

    explicit TCOMMER(QObject* owner = nullptr);
    ~TCOMMER() override;

    uint8_t OpenPort();
    void ClosePort();
    // Queues Length bytes; false when nothing could be queued (port closed or failed).
    // A 0-byte block on an open port writes nothing and answers true.
    bool WriteData(const void* Buffer, size_t Length);
    // Waits up to TimeoutMs until the queued bytes have left for the device; false when some
    // are still queued (or the port is closed).
    bool Drain(int TimeoutMs);
    bool IsOpen() const { return open_; }

    const std::string& CommPort() const { return commPort_; }
    void SetCommPort(const std::string& v) { commPort_ = v; }
    int BaudRate() const { return baudRate_; }
    void SetBaudRate(int v);
    uint8_t ByteSize() const { return byteSize_; }
    void SetByteSize(uint8_t v);
    emParity Parity() const { return parity_; }
    void SetParity(emParity v);
    emStopBits StopBits() const { return stopBits_; }
    void SetStopBits(emStopBits v);
    // Kept for the settings; the Linux line discipline runs without them.
    char XONChar = 0x11;
    char XOFFChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    int ReadIntervalTimeout = 250;
    int ReadTotalTimeoutMultiplier = 0;
    int ReadTotalTimeoutConstant = 0;
    int WriteTotalTimeoutMultiplier = 0;
    int WriteTotalTimeoutConstant = 0;
    int InQueue = 1024;
    int OutQueue = 1024;

    // Modem lines, read from the port each time; false when closed or not supported.
    bool CTSHolding() const;
    bool DSRHolding() const;
    bool RLSDHolding() const;
    // True while the port is open and nothing waits to be written.
    bool TxBufStat() const;

    TReceiveDataEvent OnDataRecieve;
    TErrorsEvent OnErrors;
    TCommEvent OnCommEvent;
    // After ClosePort closed an open port.
    std::function<void(TCOMMER* Sender)> OnClosed;

    // The device path CommPort stands for; empty when "COMn" names no existing device.
    static std::string ResolveDevice(const std::string& commPort);
    // The machine's serial devices in the order "COMn" counts them (by path).
    static std::vector<std::string> AvailablePorts();
    // Tests: replaces the device list (ptys are not listed by the system); empty restores it.
    static void SetPortLister(std::function<std::vector<std::string>()> lister);

private:
    void ApplySettings();
    void ReadAll();
    void Fail();

    std::string commPort_ = "COM1";
    int baudRate_ = 9600;
    uint8_t byteSize_ = 8;
    emParity parity_ = NoParity;
    emStopBits stopBits_ = OneStopBit;

    QPointer<QSerialPort> port_;
    bool open_ = false;  // from OpenPort to ClosePort, also after a failure closed the device
};
