/*
 * Shows one port row in a modal editor and hands the edited row back as text. The caller may fill
 * it with ShowRow first, then runs it and reads Row after acceptance; the list changes only when
 * the caller writes that row back.
 */
#include "editors/A4F34ItemSet.h"

#include <QLineEdit>

#include "PubDef/Common/SysUtils.h"
#include "editors/PortControlWord.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"

QPointer<TFParam> FParam;

TFParam::TFParam(QWidget* owner)
    : TEditorForm(owner, "TFParam", QStringLiteral("集中器下行通信模块的参数设置"), 34,
                  {"btnOK", QStringLiteral("确定"), "btnCancel", QStringLiteral("取消"), "", QString()}) {
    std::vector<TControlDef> defs{Ctl::Edit("edtport", QStringLiteral("端口号"), "1")};
    for (const TControlDef& d : SerialListCombos(6, 3)) defs.push_back(d);
    defs.push_back(Ctl::Edit("edtbps", QStringLiteral("通信速率"), "0"));
    Build(defs);
    Query.Way = TQuerySpec::None;
    Checks = {CustomCheck([](TEditorForm& f) {
        QLineEdit* e = f.EditNamed("edtport");
        const int64_t port = EditInteger(*e);
        ShowCheckError(port < 1 || port > 31, QStringLiteral("端口号范围：1-31"), e);
    })};
}

void TFParam::ShowRow(const TControlValues::TRow& row) {
    TControlValues v;
    v.Set("edtport", row.at("Port")).Set("edtbps", row.at("Baud"));
    // The "$" prefix makes StrToInt read the digits as hexadecimal: "C3" becomes 195, which is
    // then spread over the combo boxes. Row goes the other way and gives "C3" again.
    SetControlWord(v, kSerialLists, static_cast<uint8_t>(StrToInt("$" + row.at("Control"))));
    SetValues(v);
}

TControlValues::TRow TFParam::Row() const {
    const TControlValues v = Values();
    return {{"Port", Trim(v.Text("edtport"))},
            {"Control", IntToHex(ControlWordOf(v, kSerialLists), 2)},
            {"Baud", Trim(v.Text("edtbps"))}};
}
