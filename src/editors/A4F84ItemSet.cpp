/*
 * Edits one port row in a dialog, translating between the row's text cells and the controls.
 * ShowRow fills the controls from a row and Row reads them back, so a caller that rewrites a row
 * calls ShowRow before running the dialog and Row after it is accepted. The rate cell is the list
 * index itself, while the protocol cell is a code that two lookup functions map to and from its
 * index.
 */
#include "editors/A4F84ItemSet.h"

#include <QLineEdit>
#include <array>

#include "PubDef/Common/SysUtils.h"
#include "platform/InputChecks.h"
#include "platform/TypedFields.h"

// A QPointer turns null when its dialog is destroyed, which suits a dialog that lives on a
// caller's stack.
QPointer<TA4F84ItemSetForm> A4F84ItemSetForm;

namespace {
// Position is the index in cbTongXunXieYi, so the order must match that list: entry 3,
// DL/T645-2007, has code 30.
constexpr std::array<int, 5> kProtocolCodes{0, 1, 2, 30, 31};

// A field outside its range: the message, the field focused, the dialog kept open.
TFieldCheck RangeCheck(const char* edit, int64_t min, int64_t max, const QString& message) {
    return CustomCheck([=](TEditorForm& f) {
        QLineEdit* e = f.EditNamed(QString::fromUtf8(edit));
        const int64_t v = EditInteger(*e);
        ShowCheckError(v < min || v > max, message, e);
    });
}
}  // namespace

int F84ProtocolCode(int index) { return index >= 0 && index < 5 ? kProtocolCodes[index] : -1; }

int F84ProtocolIndex(int code) {
    for (size_t i = 0; i < kProtocolCodes.size(); ++i)
        if (kProtocolCodes[i] == code) return static_cast<int>(i);
    return -1;
}

TA4F84ItemSetForm::TA4F84ItemSetForm(QWidget* owner)
    : TEditorForm(owner, "TA4F84ItemSetForm", QStringLiteral("增加通讯端口"), 84,
                  {"BtnOK", QStringLiteral("确 定"), "BtnCancel", QStringLiteral("取 消"), "", QString()}) {
    using namespace Ctl;
    Build({Edit("tbXuHao", QStringLiteral("序号"), "1").WithHint("0~30"),
           Combo("cbTongXunSuLv", QStringLiteral("通讯速率"),
                 {QStringLiteral("默认"), "600", "1200", "2400", "4800", "7200", "9600", "19200"}),
           Edit("tbDuanKouHao", QStringLiteral("端口号"), "1").WithHint("1~31"),
           Combo("cbTongXunXieYi", QStringLiteral("通讯协议"),
                 {QStringLiteral("备用"), QStringLiteral("DL/T645规约"), QStringLiteral("备用"),
                  QStringLiteral("DL/T645-2007"), QStringLiteral("备用")},
                 1),
           Edit("tbTongXunDiZhi", QStringLiteral("通讯地址"), {}, 12).WithHint(QStringLiteral("0～999999999999")),
           Edit("tbTongXunMiMa", QStringLiteral("通讯密码"), "0").WithHint(QStringLiteral("0～999999999999"))});
    Query.Way = TQuerySpec::None;
    // Number and port are checked on the form; address and password meet their limits in
    // BuildA4F84.
    Checks = {RangeCheck("tbXuHao", 0, 30, QStringLiteral("序号值超出范围！")),
              RangeCheck("tbDuanKouHao", 1, 31, QStringLiteral("端口号超出范围！"))};
}

void TA4F84ItemSetForm::ShowRow(const TControlValues::TRow& row) {
    // A cell the row lacks reads as empty text, and find adds no entry to the caller's row.
    auto cell = [&row](const char* f) {
        const auto it = row.find(f);
        return it == row.end() ? std::string() : it->second;
    };
    TControlValues v;
    v.Set("tbXuHao", cell("No"))
        .SetIndex("cbTongXunSuLv", static_cast<int>(StrToInt(cell("Rate"))))
        .Set("tbDuanKouHao", cell("Port"))
        .SetIndex("cbTongXunXieYi", F84ProtocolIndex(static_cast<int>(StrToInt(cell("Protocol")))))
        .Set("tbTongXunDiZhi", cell("Address"))
        .Set("tbTongXunMiMa", cell("Password"));
    SetValues(v);
}

TControlValues::TRow TA4F84ItemSetForm::Row() const {
    const TControlValues v = Values();
    // The result has no tick cell; a caller replacing a row must carry the tick over itself. With
    // 9600 selected the rate cell is "6".
    return {{"No", Trim(v.Text("tbXuHao"))},
            {"Rate", IntToStr(v.Index("cbTongXunSuLv"))},
            {"Port", Trim(v.Text("tbDuanKouHao"))},
            {"Protocol", IntToStr(F84ProtocolCode(v.Index("cbTongXunXieYi")))},
            {"Address", v.Text("tbTongXunDiZhi")},
            {"Password", v.Text("tbTongXunMiMa")}};
}
