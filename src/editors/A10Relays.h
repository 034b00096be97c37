#pragma once
// What the forwarding forms share: the list of meter rows tlTrunkAddr in its group, with
// "添加", "删除" and the count lblCount after "个数：", and the port, relay and destination
// fields of the direct meter commands F9, F10 and F11.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/DataFormat/PubDatFmt.h"
#include "PubDef/Common/SysUtils.h"
#include "editors/EditorBase.h"
#include "editors/TableCells.h"
#include "platform/TypedFields.h"

// "确定(&O)" and "取消(&C)"; no query button.
TButtonNames ForwardButtons();

// The group titled group with the list (its columns as given), the count and the two buttons
// btnAdd "添加" and btnDelete "删除".
std::vector<TControlDef> TrunkListControls(const QString& group, std::vector<TGridField> columns);
// The relay list of F9, F10 and F11: one column "转发中继地址".
const TTableColumns& RelayColumns();

// "添加" appends newRow, "删除" removes the focused row (if any); both set lblCount to the
// number of rows.
void WireTrunkList(TEditorForm& form, const TControlValues::TRow& newRow);

// F9, F10 and F11: port from sedtComPort, the relay count and addresses from the rows of
// tlTrunkAddr in order, the destination from medtDestAddr. A number that is not decimal
// raises ConversionError; a relay address that is none, or has more than twelve digits, names
// its cell.
template <class TRec>
void BuildRelayHead(const TControlValues& v, TRec& req) {
    const auto& rows = v.Rows("tlTrunkAddr");
    req.SetUint("Port", static_cast<uint64_t>(v.Int("sedtComPort")));
    req.SetUint("RelayCount", rows.size());
    // Twelve decimal digits, exact (a double is not for every twelve-digit number).
    req.template Encode<TDataFormat12Class>(
        "Target", static_cast<uint64_t>(EditWhole(v, "medtDestAddr", TFieldRange::OfDigits(12), "转发目标地址")));
    for (const TTableRow& row : TableRows(rows, RelayColumns()))
        req.template Encode<TDataFormat12Class>(
            "Relay", static_cast<uint64_t>(row.Int("TrunkAddr", 0, MaxOfDigits(12))), row.Index());
}

// The controls of F10 and F11 with the items of cbRemotControlFlag.
std::vector<TControlDef> RemoteSetControls(const QStringList& flags);

// The remote commands F10 and F11: port, relays, destination, cbRemotControlFlag and the
// command password edtPWDDatas. The form builds its data unit on commit into DataUnit.
template <class TUnit>
class TA10RemoteSetForm : public TEditorForm {
public:
    std::unique_ptr<TUnit> DataUnit;

protected:
    TA10RemoteSetForm(QWidget* owner, const char* className, const QString& caption, uint16_t fn,
                      const QStringList& flags)
        : TEditorForm(owner, className, caption, fn, ForwardButtons()) {
        Build(RemoteSetControls(flags));
        WireTrunkList(*this, {{"TrunkAddr", "0"}});
    }
    void Commit() override {
        auto unit = TUnit::template Create<TUnit>();
        BuildRemote(Values(), *unit);
        DataUnit = std::move(unit);
    }
    virtual void BuildRemote(const TControlValues& v, TUnit& unit) const = 0;
};

// Port, relays, destination, the flag code and the password (one byte per typed digit, its
// value; a character that is not a digit raises ConversionError).
template <class TRec>
void BuildRemoteRequest(const TControlValues& v, TRec& req, uint8_t flag) {
    BuildRelayHead(v, req);
    req.SetUint("Flag", flag);
    const std::string pw = v.Text("edtPWDDatas");
    req.SetUint("PasswordLength", pw.size());
    for (size_t k = 0; k < pw.size(); ++k)
        req.SetUint("Password",
                    NamedField("转发直接遥控命令密码",
                               [&] { return static_cast<uint64_t>(StrToInt(std::string(1, pw[k]))); }),
                    k);
}
