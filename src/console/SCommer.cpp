/*
 * Runs a serial port on top of QSerialPort and reports its data, errors and closing through
 * callbacks. OpenPort turns the configured name into a device, applies the stored settings and
 * connects the signals; from then on arriving bytes go through ReadAll to the owner's handlers.
 * Two fields carry the state: open_ is what the caller sees, port_ is the live device. After a
 * device failure open_ stays true while port_ is null, so the methods test port_ before touching
 * the device, and ClosePort is needed before the port can be opened again.
 */
#include "console/SCommer.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <cctype>
#include <sys/stat.h>

#include "platform/Guarded.h"
#include "platform/WaitLoop.h"

namespace {
// An empty function means the system's own port list is used.
std::function<std::vector<std::string>()>& Lister() {
    static std::function<std::vector<std::string>()> lister;
    return lister;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    // Without this check the loop would index past the end of a name shorter than the prefix.
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

QSerialPort::DataBits ToDataBits(uint8_t v) {
    switch (v) {
        case 5:
            return QSerialPort::Data5;
        case 6:
            return QSerialPort::Data6;
        case 7:
            return QSerialPort::Data7;
        // Any value outside 5 to 7 gives eight data bits rather than an error.
        default:
            return QSerialPort::Data8;
    }
}

QSerialPort::Parity ToParity(emParity v) {
    switch (v) {
        case OddParity:
            return QSerialPort::OddParity;
        case EvenParity:
            return QSerialPort::EvenParity;
        case MarkParity:
            return QSerialPort::MarkParity;
        case SpaceParity:
            return QSerialPort::SpaceParity;
        default:
            return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits ToStopBits(emStopBits v) {
    switch (v) {
        case One5StopBits:
            return QSerialPort::OneAndHalfStop;
        case TwoStopBits:
            return QSerialPort::TwoStop;
        default:
            return QSerialPort::OneStop;
    }
}

// ReadAll passes the block length on as uint16_t, so this must not exceed 65535.
constexpr qint64 kReadBlock = 4096;
}  // namespace

TCOMMER::TCOMMER(QObject* owner) : QObject(owner) {}

// An open port is closed with the object, as the process end would close it.
TCOMMER::~TCOMMER() = default;

std::vector<std::string> TCOMMER::AvailablePorts() {
    if (Lister()) return Lister()();
    std::vector<std::string> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back(info.systemLocation().toStdString());
    // COM numbers index this list, so its order decides which device a number means. The sort is
    // by text: with ttyS0, ttyS10 and ttyS2 present, COM2 is ttyS10.
    std::sort(ports.begin(), ports.end());
    return ports;
}

void TCOMMER::SetPortLister(std::function<std::vector<std::string>()> lister) { Lister() = std::move(lister); }

// Maps a COM number to a position in the port list, counted from 1. For example "\\.\COM2" loses
// its four-character prefix, leaves the digits "2" and returns ports[1]; COM0 or a number beyond
// the list returns an empty string. Other names are taken as a path, or as an entry under /dev.
std::string TCOMMER::ResolveDevice(const std::string& commPort) {
    std::string name = commPort;
    if (StartsWithNoCase(name, "//./") || StartsWithNoCase(name, "\\\\.\\")) name = name.substr(4);
    if (StartsWithNoCase(name, "COM") && name.size() > 3 &&
        std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const std::string digits = name.substr(3);
        // Limits the length before std::stoul, which throws on a number too large for it.
        if (digits.size() > 6) return {};
        const size_t n = std::stoul(digits);
        const std::vector<std::string> ports = AvailablePorts();
        if (n < 1 || n > ports.size()) return {};
        return ports[n - 1];
    }
    if (name.empty()) return {};
    if (name[0] == '/') return name;
    return "/dev/" + name;
}

uint8_t TCOMMER::OpenPort() {
    // This also answers after a device failure, since Fail leaves open_ set.
    if (open_) return OpenAlreadyOrNotChar;
    const std::string device = ResolveDevice(commPort_);
    if (device.empty()) return OpenNoDevice;
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) return OpenNoDevice;
    if (!S_ISCHR(st.st_mode)) return OpenAlreadyOrNotChar;

    auto* port = new QSerialPort(this);
    port->setPortName(QString::fromStdString(device));
    if (!port->open(QIODevice::ReadWrite)) {
        delete port;
        return OpenNoDevice;
    }
    port_ = port;
    open_ = true;
    // Settings are applied and their errors cleared before errorOccurred is connected, so a
    // setting the device refuses does not reach the handler below.
    ApplySettings();
    port->clearError();

    // A serial handler: it never waits in the message loop.
    connect(port, &QSerialPort::readyRead, this, [this] {
        const THandlerScope handler;
        ReadAll();
    });
    connect(port, &QSerialPort::bytesWritten, this, [this] {
        // bytesWritten can come several times for one write; the event is raised only once Qt's
        // buffer has run empty.
        if (port_ && port_->bytesToWrite() == 0 && OnCommEvent) RunGuarded([this] { OnCommEvent(this, EvTxEmpty); });
    });
    connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        switch (e) {
            case QSerialPort::ResourceError:
            case QSerialPort::ReadError:
            case QSerialPort::WriteError:
                Fail();
                break;
            default:
                // Settings a device does not support (a pty has no modem lines) are not failures.
                if (port_) port_->clearError();
                break;
        }
    });
    return OpenOk;
}

void TCOMMER::ClosePort() {
    if (!open_) return;
    // Both fields are cleared before the callback, so a nested ClosePort returns at once and
    // OnClosed may open the port again. The object is freed with deleteLater because this can be
    // called from a handler running inside one of its own signals.
    open_ = false;
    if (QSerialPort* port = port_) {
        port_ = nullptr;
        port->disconnect(this);
        port->close();
        port->deleteLater();
    }
    if (OnClosed) RunGuarded([this] { OnClosed(this); });
}

bool TCOMMER::WriteData(const void* Buffer, size_t Length) {
    if (!open_ || !port_ || !port_->isOpen()) return false;
    if (Length == 0) return true;
    // True means that Qt took all the bytes, not that they have left; Drain waits for that.
    return port_->write(static_cast<const char*>(Buffer), static_cast<qint64>(Length)) == static_cast<qint64>(Length);
}

bool TCOMMER::Drain(int TimeoutMs) {
    if (!port_ || !port_->isOpen()) return false;
    // The timeout applies to each wait, not to the whole call: three partial writes at 100 ms may
    // take up to about 300 ms.
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(TimeoutMs)) return false;
    return true;
}

void TCOMMER::ReadAll() {
    // The event may close the port (or run a nested message loop): check it every block.
    while (port_ && port_->bytesAvailable() > 0) {
        // The block is one byte longer than a read can fill, so a zero always follows the data. It
        // is local to the pass, so a nested read cannot overwrite it, and handlers may use the
        // pointer only during the call.
        std::vector<uint8_t> block(static_cast<size_t>(kReadBlock) + 1, 0);
        const qint64 n = port_->read(reinterpret_cast<char*>(block.data()), kReadBlock);
        if (n <= 0) break;
        // Each block is handed over on its own: an error in one leaves the next ones coming.
        if (OnCommEvent) RunGuarded([this] { OnCommEvent(this, EvRxChar); });
        if (OnDataRecieve) RunGuarded([&] { OnDataRecieve(this, block.data(), static_cast<uint16_t>(n)); });
    }
}

// The device stopped working: it is released so that it cannot spin on errors, the event
// reports 128 once, and the component stays open until ClosePort, as the caller expects.
void TCOMMER::Fail() {
    QSerialPort* port = port_;
    if (!port) return;
    // Clearing port_ ends a ReadAll loop under way and makes a further Fail return at once.
    port_ = nullptr;
    port->disconnect(this);
    port->close();
    port->deleteLater();
    if (OnErrors) RunGuarded([this] { OnErrors(this, IoFailure); });
}

void TCOMMER::ApplySettings() {
    if (!port_) return;
    port_->setBaudRate(baudRate_);
    port_->setDataBits(ToDataBits(byteSize_));
    port_->setParity(ToParity(parity_));
    port_->setStopBits(ToStopBits(stopBits_));
    port_->setFlowControl(QSerialPort::NoFlowControl);
}

// Like the setters below, this keeps the value even without a live device; the next successful
// OpenPort applies it.
void TCOMMER::SetBaudRate(int v) {
    if (v == baudRate_) return;
    baudRate_ = v;
    if (port_) port_->setBaudRate(v);
}

void TCOMMER::SetByteSize(uint8_t v) {
    if (v == byteSize_) return;
    byteSize_ = v;
    if (port_) port_->setDataBits(ToDataBits(v));
}

void TCOMMER::SetParity(emParity v) {
    if (v == parity_) return;
    parity_ = v;
    if (port_) port_->setParity(ToParity(v));
}

void TCOMMER::SetStopBits(emStopBits v) {
    if (v == stopBits_) return;
    stopBits_ = v;
    if (port_) port_->setStopBits(ToStopBits(v));
}

// False covers both an inactive line and an absent device, here and in the two queries below.
bool TCOMMER::CTSHolding() const { return port_ && (port_->pinoutSignals() & QSerialPort::ClearToSendSignal); }

bool TCOMMER::DSRHolding() const { return port_ && (port_->pinoutSignals() & QSerialPort::DataSetReadySignal); }

bool TCOMMER::RLSDHolding() const { return port_ && (port_->pinoutSignals() & QSerialPort::DataCarrierDetectSignal); }

// False without a device as well, so it does not prove that bytes are waiting.
bool TCOMMER::TxBufStat() const { return port_ && port_->bytesToWrite() == 0; }
