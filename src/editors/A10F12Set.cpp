/*
 * Collects a batch of meters and a task from the form, has the station security library make the
 * key ciphers, the task data and a MAC, and sends the data unit. Commit gives the values to
 * CommitA10F12, which reads the typed input, opens the reader and fills the unit and the MAC text
 * side by side. Commit then stores the MAC and sends the frame. Outside test mode the unit and the
 * MAC text must describe the same fields, so a change to one needs the same change to the other.
 */
#include "editors/A10F12Set.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cctype>
#include <string>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "console/Config.h"
#include "console/SecPolicy.h"
#include "console/SendEngine.h"
#include "editors/A10Relays.h"
#include "editors/EditorEntry.h"
#include "editors/TableCells.h"

QPointer<TA10F12SetForm> A10F12SetForm;

namespace {

constexpr const char* kBroadcastMeter = "AAAAAAAAAAAAAAAA";
constexpr size_t kKeyCipherBytes = 32;

const TTableColumns& MeterColumns() {
    static const TTableColumns columns = {{"MeterNo", QStringLiteral("表号")},
                                          {"KeyCipher", QStringLiteral("表的密钥密文")}};
    return columns;
}

QStringList KeyIndexItems() {
    QStringList items;
    // Twenty items, "20" to "33". CommitA10F12 turns the chosen position back into a number as
    // 0x20 plus the position, so both places must start at the same value: position 3 is "23" and
    // gives 23H.
    for (int i = 0x20; i <= 0x33; ++i) items << QString::number(i, 16).toUpper();
    return items;
}

// Closes the reader once: at Now(), or when the commit ends in any other way.
class TReaderBracket {
public:
    explicit TReaderBracket(IStationSec& lib) : lib_(lib) {}
    ~TReaderBracket() {
        // The destructor can run while another exception unwinds, and a second one escaping from
        // it would end the program.
        try {
            Now();
        } catch (...) {}
    }
    void Now() {
        if (open_) {
            // Cleared before the call, so a close that throws is not tried again by the
            // destructor.
            open_ = false;
            lib_.MS_ClosePort();
        }
    }

private:
    IStationSec& lib_;
    bool open_ = true;
};

// The bytes of a library output, when it is hex pairs, every digit paired, exactly count of
// them (any count but none for 0).
std::optional<std::vector<uint8_t>> OutputBytes(const std::string& out, size_t count) {
    try {
        std::vector<uint8_t> bytes = count ? TypedHex(out, count) : TypedHex(out);
        if (bytes.empty()) return std::nullopt;
        return bytes;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace

TA10F12SetForm::TA10F12SetForm(QWidget* owner)
    : TEditorForm(owner, "TA10F12SetForm", QStringLiteral("对批量电表下发任务命令"), 12, ForwardButtons()) {
    using namespace Ctl;
    std::vector<TControlDef> defs{
        Combo("cbRemotControlFlag", QStringLiteral("任务类型"),
              {QStringLiteral("0：身份认证任务"), QStringLiteral("1：电表对时任务")}, 1),
        Edit("Edit1", QStringLiteral("任务格式"), QStringLiteral("0404")).AsReadOnly(),
        Check("CheckBox1", QStringLiteral("广播地址")),
        Edit("edtPWDDatas", QStringLiteral("任务数据明文"), QString::fromLatin1(kA10F12TimeTaskText)),
        Combo("ComboBox1", QStringLiteral("电表密钥状态"),
              {QStringLiteral("0：测试状态"), QStringLiteral("1：正式状态")}),
        Edit("Edit2", QStringLiteral("ESAM序列号"),
             QString::fromStdString(BytesToHex(EsamChipSerial.data(), EsamChipSerial.size()))),
        Combo("ComboBox2", QStringLiteral("密钥状态"),
              {QStringLiteral("0：第一套密钥"), QStringLiteral("1：第二套密钥")}),
        Combo("ComboBox3", QStringLiteral("密钥索引"), KeyIndexItems(), 3),
    };
    for (TControlDef& d : TrunkListControls(QStringLiteral("电表"), MeterColumns())) defs.push_back(std::move(d));
    defs.push_back(Check("CheckBox2", QStringLiteral("测试用")));
    Build(defs);
    WireTrunkList(*this, {{"MeterNo", "0"}, {"KeyCipher", "0"}});
    // The form starts on the time task, which has no broadcast; TaskTypeChanged shows the box for
    // the identity task.
    findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setVisible(false);
    connect(findChild<QComboBox*>(QStringLiteral("cbRemotControlFlag")), &QComboBox::currentIndexChanged, this,
            [this](int i) { TaskTypeChanged(i); });
    // Commit sends the frame itself, so the registration below names no Build.
    SendsItself = true;
}

// Switching the task replaces whatever was typed as task data: with the preset text for the time
// task, with nothing for the identity task.
void TA10F12SetForm::TaskTypeChanged(int index) {
    const bool time = index == 1;
    findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(time ? QStringLiteral("0404") : QStringLiteral("0000"));
    findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setVisible(!time);
    findChild<QLineEdit*>(QStringLiteral("edtPWDDatas"))
        ->setText(time ? QString::fromLatin1(kA10F12TimeTaskText) : QString());
}

void TA10F12SetForm::Commit() {
    TEditorHost& host = EditorHost();
    TControlValues v = Values();
    std::optional<TA10F12Commit> done;
    {
        // Writes the stripped task text and the rows back on every way out of the block, an
        // exception included. Ciphers obtained before a later meter failed therefore still reach
        // the form.
        struct TWriteBack {
            TA10F12SetForm& form;
            TControlValues& v;
            ~TWriteBack() {
                TControlValues back;
                back.Set("edtPWDDatas", v.Text("edtPWDDatas"));
                back.Table("tlTrunkAddr") = v.Rows("tlTrunkAddr");
                form.SetValues(back);
            }
        } writeBack{*this, v};
        done = CommitA10F12(v, host.StationSec(), [&host](const std::string& line) {
            if (host.Downlink) host.Downlink(line, 0);
        });
    }
    if (!done) return;
    // Set before SendFrame, since the MAC travels through this global. A commit without a MAC
    // leaves it as it was.
    if (done->PW) Afn10F12PW = *done->PW;
    DataUnit = std::move(done->Unit);
    if (host.CheckFrontLink) host.CheckFrontLink();
    TSendFrameStream stream;
    WriteUnit(*DataUnit, stream);
    if (host.SendFrame) host.SendFrame(stream, 0x10, 12, 0);
}

std::optional<TA10F12Commit> CommitA10F12(TControlValues& v, IStationSec& lib,
                                          const std::function<void(const std::string&)>& line) {
    std::string task;
    for (char c : v.Text("edtPWDDatas"))
        if (c != ' ') task += c;
    v.Set("edtPWDDatas", task);
    // What was typed is read before the reader opens: a refusal leaves the library untouched.
    const auto format = static_cast<uint64_t>(StrToInt("$" + v.Text("Edit1")));
    // Meter numbers: the typed digits as hex digits, "-" and blanks left out.
    TControlValues::TRows& rows = v.Table("tlTrunkAddr");
    std::vector<uint64_t> meters;
    for (const TTableRow& row : TableRows(rows, MeterColumns()))
        meters.push_back(row.Convert("MeterNo", [](const std::string& text) {
            std::string digits;
            for (char c : text)
                if (c != '-' && c != ' ') digits += c;
            const bool hex = !digits.empty() && digits.size() <= 16 &&
                             std::all_of(digits.begin(), digits.end(),
                                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
            // Sixteen hex digits fill 64 bits, so the limit keeps stoull from overflowing. "12-34
            // 56" becomes "123456" and then 123456H.
            if (!hex) throw InvalidValue(text, TValueKind::Integer);
            return static_cast<uint64_t>(std::stoull(digits, nullptr, 16));
        }));
    lib.MS_OpenPort();
    // Made only after the port call, so an open that throws is not followed by a close.
    TReaderBracket reader(lib);

    const bool test = v.Checked("CheckBox2");
    const int type = std::max(v.Index("cbRemotControlFlag"), 0);
    // The box keeps its check while hidden for the time task, so the type has to be tested as
    // well.
    const bool broadcast = type == 0 && v.Checked("CheckBox1");
    TA10F12Commit result;
    result.Unit = NewUnit<TAFN10_F12_Class>();
    auto& req = result.Unit->Req;
    req.SetUint("TaskFormat", format);
    req.SetUint("TaskType", static_cast<uint64_t>(type));
    std::string& m = result.Mac;
    // The MAC text starts with the format as typed and the type in two digits: "0404" and type 1
    // give "040401".
    m = v.Text("Edit1") + Format("%.2d", type);

    // Test mode skips the loop below, so each cipher stays 32 zero bytes and the rows keep their
    // text.
    std::vector<std::vector<uint8_t>> keys(meters.size(), std::vector<uint8_t>(kKeyCipherBytes, 0));
    for (size_t i = 0; i < meters.size() && !test; ++i) {
        std::string out;
        const int code = lib.GetCipherMeterKey(v.Index("ComboBox1"),
                                               broadcast ? kBroadcastMeter : IntToHex(meters[i], 16), type, out);
        // A success code alone is not enough: the output must also be exactly 32 bytes of hex.
        const auto key = code == SecLibs::kStationSecOk ? OutputBytes(out, kKeyCipherBytes) : std::nullopt;
        if (!key) {
            line(SecLibs::ErrorLine("GetCipherMeterKey", code));
            return std::nullopt;
        }
        // The meters were read from these rows in order, so i addresses the same meter in both.
        rows[i]["KeyCipher"] = out;
        keys[i] = *key;
    }

    std::vector<uint8_t> data;
    if (type == 1 && test) {
        // Test mode asks the library for nothing and sends 40 zero bytes. The MAC text is not
        // extended here, since no MAC is computed from it.
        data.assign(40, 0);
    } else if (type == 1) {
        std::string out;
        const int code = lib.GenerateTimeTask(4, task, out);
        const auto bytes = code == SecLibs::kStationSecOk ? OutputBytes(out, 0) : std::nullopt;
        if (!bytes) {
            reader.Now();
            line(SecLibs::ErrorLine("GenerateTimeTask", code));
            return std::nullopt;
        }
        data = *bytes;
        // The length goes in low byte first, then the data: 40 bytes give "2800" ahead of their
        // hex digits.
        m += IntToHex(data.size(), 2) + "00" + BytesToHex(data);
    } else if (broadcast) {
        // A broadcast identity task carries two zero bytes, and the MAC text gets the length 2 and
        // the same two bytes. Without broadcast the length is 0 and no data follows.
        data.assign(2, 0);
        m += "02"
             "00"
             "0000";
    } else {
        m += "0000";
    }
    req.SetUint("TaskLength", data.size());
    for (size_t i = 0; i < data.size(); ++i) req.SetUint("TaskData", data[i], i);

    const size_t n = meters.size();
    // Count with the low byte first: 300 meters are 012CH and give "2C01".
    m += IntToHex(n & 0xFF, 2) + IntToHex((n >> 8) & 0xFF, 2);
    req.SetUint("MeterCount", n);
    for (size_t i = 0; i < n; ++i) {
        // The number is padded to 16 digits and enters the MAC text last pair first: 123456789012H
        // gives "1290785634120000". The unit takes the number itself.
        m += ReverseHexPairs(IntToHex(meters[i], 16)) + BytesToHex(keys[i]);
        req.SetUint("MeterNo", meters[i], i);
        req.SetBytes("KeyCipher", keys[i].data(), keys[i].size(), i);
    }

    if (!test) {
        std::string out;
        // The MAC text must be complete by now. With nothing chosen, both lists count as position
        // 0, giving "00" and 20H.
        const int code = lib.MACVerify(Format("%.2d", std::max(v.Index("ComboBox2"), 0)),
                                       0x20 + std::max(v.Index("ComboBox3"), 0), v.Text("Edit2"), m, out);
        reader.Now();
        // The first eight hex digits are the MAC. On a shorter output substr returns what is
        // there, and OutputBytes then refuses it.
        const auto mac = code == SecLibs::kStationSecOk ? OutputBytes(out.substr(0, 8), 4) : std::nullopt;
        if (!mac) {
            line(SecLibs::ErrorLine("MACVerify", code));
            return std::nullopt;
        }
        result.PW = std::array<uint8_t, 4>{(*mac)[0], (*mac)[1], (*mac)[2], (*mac)[3]};
    }
    // Closes the reader in test mode; after the MAC call it is already closed and this does
    // nothing.
    reader.Now();
    return result;
}

namespace {
// Commit calls CheckFrontLink itself once the library work is done, so the entry's own check is
// off.
[[maybe_unused]] const bool registered = RegisterEditor<TA10F12SetForm, TAFN10_F12_Class>({
    .MenuItems = {"AFN10F012"},
    .Afn = 0x10,
    .Fn = 12,
    .Form = &A10F12SetForm,
    .LinkCheck = false,
});
}  // namespace
