/*
 * Keeps the bench settings in combo boxes on a panel and turns their current texts into calls on
 * the bench source. The boxes are the only store of these settings: the setters select a text, and
 * RaiseSource reads the boxes again each time, so a change reaches the bench only at the next
 * raise. BuildBenchPanel has to run first, because without a panel the setters do nothing and Text
 * returns an empty string. Waits go through Pause, which lets the owner of Wait end an operation
 * early by throwing.
 */
#include "VerifyMeter/UnitHPU.h"

#include <QComboBox>
#include <QSerialPortInfo>
#include <QVBoxLayout>
#include <map>
#include <vector>

#include "PubDef/Common/SysUtils.h"
#include "VerifyMeter/BenchSource.h"
#include "platform/FormBuilder.h"
#include "platform/WaitLoop.h"

std::function<QStringList()> THP8320::PortLister = [] {
    QStringList names;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) names << p.portName();
    return names;
};

namespace {
QStringList Split(const char* items) { return QString::fromUtf8(items).split(QLatin1Char(',')); }

// Gives -1 when the text is not in the list, so each initial value below must match an item
// exactly.
int IndexOf(const QStringList& items, const char* text) {
    return static_cast<int>(items.indexOf(QString::fromUtf8(text)));
}

double Number(const QString& text) { return StrToFloat(text.trimmed().toStdString()); }
}  // namespace

void THP8320::BuildBenchPanel(QWidget& panel) {
    // FPanel is a QPointer, so it turns null when the window destroys the panel, while this
    // controller lives on.
    FPanel = &panel;
    struct Row {
        const char* name;
        const char* caption;
        QStringList items;
        const char* initial;
        bool changeable;
    };
    const QStringList ports = PortLister ? PortLister() : QStringList();
    const std::vector<Row> rows = {
        {kPort, "串   口   号", ports, nullptr, true},
        {kMaxTries, "最大校验次数", Split("5,6,7,8,9,10,15,20"), "10", true},
        {kWiring, "相        线",
         Split("三相四线,三相四线有功,三相四线90度无功,三相四线正弦无功,三相三线,三相三线有功,三相三线60度无功,"
               "三相三线90度无功,三相三线正弦无功"),
         "三相四线", false},
        {kPulse, "脉 冲  常 数", Split("200,400,600,800,1000,1600,3200,5000,6400,8000,10000,12800,25000"), "6400", false},
        {kVoltage, "电        压", Split("57.7,100,220,380"), "220", false},
        {kCurrent, "电        流", Split("1,1.5,2.5,3,5,6,10,15,20,30,40,50,80,100"), "1.5", false},
        {kLoad, "负     载(%)", Split("1,2,5,10,20,50,80,100,150,200,300,400,600"), "100", false},
        {kTurns, "圈        数", Split("1,2,3,4,8,16"), "2", true},
        {kPowerFactor, "功 率  因 数", Split("0.5L,1.0L,0.8L,0.5C,0.8C"), "1.0L", true},
        {kFrequency, "频        率", Split("50,60"), "50", false},
        {kPhase, "相        别", Split("IABC,IA,IB,IC"), "IABC", false},
        {kDirection, "正        反", Split("正向电流,反向电流"), "正向电流", false},
        {kSequence, "相        序", Split("正相序,逆相序"), "正相序", false},
    };
    std::vector<TControlDef> defs;
    for (const Row& r : rows) {
        // The second port is the default; a machine with one port takes it.
        const int index = r.initial ? IndexOf(r.items, r.initial) : (r.items.size() > 1 ? 1 : 0);
        defs.push_back(Ctl::Combo(r.name, QString::fromUtf8(r.caption), r.items, index));
    }
    auto* layout = qobject_cast<QBoxLayout*>(panel.layout());
    if (!layout) layout = new QVBoxLayout(&panel);
    BuildControls(panel, *layout, defs);
    // Boxes marked unchangeable are disabled for the operator only; the setters below can still
    // change them from code.
    for (const Row& r : rows)
        if (QComboBox* c = Combo(r.name)) c->setEnabled(r.changeable);
}

QComboBox* THP8320::Combo(const char* name) const {
    return FPanel ? FPanel->findChild<QComboBox*>(QString::fromLatin1(name)) : nullptr;
}

QString THP8320::Text(const char* combo) const {
    const QComboBox* c = Combo(combo);
    return c ? c->currentText() : QString();
}

void THP8320::Pause(unsigned ms) {
    // The calibration window's Wait throws when a run is stopped; the exception passes through the
    // bench operation that called Pause.
    if (Wait)
        Wait(ms);
    else
        Delay(ms, "校表台");
}

// Sends all settings first, applies them, and only then switches the output on. True means both
// steps returned kDone and the ten-second wait has passed; a BenchError from the library goes to
// the caller.
bool THP8320::RaiseSource() {
    IBenchSource& s = BenchSource();
    s.SetPort(BenchPortNumber(Text(kPort)));
    s.SetWiring(BenchWiringCode(Text(kWiring)));
    s.SetPhaseAngles(120.0, 240.0);
    s.SetVoltage(Number(Text(kVoltage)));
    s.SetPhaseValues(100.0, 100.0, 100.0);
    s.SetCurrent(Number(Text(kCurrent)));
    const double load = Number(Text(kLoad));
    // One box serves all three phases: "80" sends 80, 80, 80.
    s.SetLoads(load, load, load);
    const std::string pf = Text(kPowerFactor).toStdString();
    for (const char* name : {"PF", "lPFA", "lPFB", "lPFC"}) s.SetNamed(name, pf);
    s.SetFrequency(Number(Text(kFrequency)));
    s.SetPulseConstant(Number(Text(kPulse)));
    s.SetTurns(static_cast<int>(StrToInt(Text(kTurns).trimmed().toStdString())));
    s.SetNamed("IABC", Text(kPhase).toStdString());
    if (s.ApplySettings() != BenchLib::kDone) return false;
    if (s.OutputOn() != BenchLib::kDone) return false;
    Pause(10000);
    return true;
}

bool THP8320::LowerSource() {
    if (BenchSource().OutputDown() != BenchLib::kDone) return false;
    Pause(50);
    return true;
}

bool THP8320::CloseSource() { return BenchSource().OutputOff() == BenchLib::kDone; }

bool THP8320::ReadPositionError(int position) {
    Pause(4000);
    // Cleared after the wait and before the read, so a failed read leaves "-" and not the previous
    // position's text.
    FLastError.assign(1, '-');
    IBenchSource& s = BenchSource();
    // This reply is only a status; the measured error is fetched by the separate ErrorText call,
    // which must follow it directly.
    if (s.ReadPositionError(static_cast<int16_t>(position)) != BenchLib::kRead) return false;
    FLastError = s.ErrorText();
    return true;
}

// Sends the common command, the position's own, then the common one again. The second byte of the
// own command selects the position: position 1 gives 0x42, position 16 gives 0x51.
void THP8320::SendPositionCommand(int position) {
    const std::vector<uint8_t> common = {0x01, 0xFF, 0x10, 0x30, 0x40, 0x17};
    const std::vector<uint8_t> own = {0x01, static_cast<uint8_t>(0x41 + position), 0x10, 0x31, 0x41, 0x17};
    for (const auto* bytes : {&common, &own, &common}) {
        BenchSource().SendCommand(BenchCommandText(*bytes));
        Pause(100);
    }
}

// The calibration loops call this before each try, so a new choice in the box takes effect during
// a run. Text that does not parse gives 10, the box's initial value.
int THP8320::MaxTries() const {
    const auto n = TryStrToInt(Text(kMaxTries).trimmed().toStdString());
    return n ? static_cast<int>(*n) : 10;
}

// Whole volts, with 220 when the text does not parse as an integer. The window compares it with
// the meter's reading only for the four-wire type.
int THP8320::BenchVoltage() const {
    const auto n = TryStrToInt(Text(kVoltage).trimmed().toStdString());
    return n ? static_cast<int>(*n) : 220;
}

double THP8320::BenchCurrent() const {
    const auto v = TryStrToFloat(Text(kCurrent).trimmed().toStdString());
    return v ? *v : 1.5;
}

void THP8320::SetPulseConstant(const QString& text) {
    // In a combo box that is not editable, Qt ignores a text missing from the list and keeps the
    // current selection.
    if (QComboBox* c = Combo(kPulse)) c->setCurrentText(text);
}
void THP8320::SetVoltage(const QString& text) {
    if (QComboBox* c = Combo(kVoltage)) c->setCurrentText(text);
}
void THP8320::SetPhase(const QString& text) {
    if (QComboBox* c = Combo(kPhase)) c->setCurrentText(text);
}
void THP8320::SetWiring(const QString& text) {
    if (QComboBox* c = Combo(kWiring)) c->setCurrentText(text);
}
void THP8320::SetPowerFactor(const QString& text) {
    if (QComboBox* c = Combo(kPowerFactor)) c->setCurrentText(text);
}

THP8320& HP8320() {
    static THP8320 controller;
    return controller;
}

int BenchPortNumber(const QString& portName) {
    qsizetype start = portName.size();
    while (start > 0 && portName[start - 1].isDigit()) --start;
    const QString digits = portName.mid(start);
    // Keeping the last nine digits bounds the value at 999999999, which fits an int. "ttyS10"
    // gives 10; "ttyUSB0" gives 0, the same as a name without digits.
    return digits.isEmpty() ? 0 : digits.right(9).toInt();
}

int BenchWiringCode(const QString& wiring) {
    static const std::map<QString, int> codes = {
        {QStringLiteral("三相四线"), 5},         {QStringLiteral("三相四线有功"), 5},
        {QStringLiteral("三相四线90度无功"), 6}, {QStringLiteral("三相四线正弦无功"), 8},
        {QStringLiteral("三相三线"), 0},         {QStringLiteral("三相三线有功"), 0},
        {QStringLiteral("三相三线60度无功"), 1}, {QStringLiteral("三相三线90度无功"), 3},
        {QStringLiteral("三相三线正弦无功"), 4}};
    auto it = codes.find(wiring);
    // An unknown text shares its 0 with 三相三线, so the result alone does not tell the two apart.
    return it == codes.end() ? 0 : it->second;
}

std::u16string BenchCommandText(const std::vector<uint8_t>& bytes) {
    std::u16string text;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        // An odd last byte gets a zero high half: 01 FF 10 becomes 0xFF01, 0x0010. Building the
        // unit by shifting gives the same values on any host byte order.
        const uint16_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        text.push_back(static_cast<char16_t>(bytes[i] | (high << 8)));
    }
    return text;
}
