/*
 * Converts between sets of item numbers and hexadecimal flag text, and puts a check list on top of
 * that conversion. The dialog fills its list at construction, from the catalogue that
 * Globals().DataConfigFn selects at that moment. SetFlagText goes from text through FlagTextFns to
 * ticks, and FlagText goes back from ticks through FnsFlagText, so those two functions must keep
 * the same bit order.
 */
#include "editors/Flag.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>

#include "PubDef/Catalog/PubD1Const.h"
#include "PubDef/Catalog/PubD2Const.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/TreeList.h"

QPointer<TFlagFrm> FlagFrm;

TControlValues::TRows DataItemRows(bool class2) {
    TControlValues::TRows rows;
    auto add = [&rows](int fn, const std::string& name) { rows.push_back({{"Fn", Format("%.3d", fn)}, {"Name", name}}); };
    // A null catalogue yields no rows.
    if (class2 && D2ConstList)
        for (int i = 0; i < D2ConstList->Count(); ++i) add(D2ConstList->Objects(i).Fn, D2ConstList->Objects(i).Name);
    if (!class2 && D1ConstList)
        for (int i = 0; i < D1ConstList->Count(); ++i) add(D1ConstList->Objects(i).Fn, D1ConstList->Objects(i).Name);
    return rows;
}

// Walks the digits from the right, four numbers to a digit, lowest bit first: "0205" gives 1 and 3
// from the 5, and 10 from the 2. Leading zeros add nothing, and empty text gives an empty set.
std::set<int> FlagTextFns(const std::string& text) {
    std::set<int> fns;
    int position = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (!std::isxdigit(static_cast<unsigned char>(*it))) StrToInt("$" + text);  // its conversion error
        const int digit = std::stoi(std::string(1, *it), nullptr, 16);
        for (int b = 0; b < 4; ++b, ++position)
            if (digit >> b & 1) fns.insert(position);
    }
    return fns;
}

std::string FnsFlagText(const std::set<int>& fns) {
    if (fns.empty()) return {};
    // The highest Fn decides the byte count.
    const int bytes = (*fns.rbegin() + 7) / 8;
    // Byte 0 holds items 1 to 8, so {1, 3, 10} takes (10 + 7) / 8 = 2 bytes, 05H and 02H, written
    // in reverse as "0205".
    std::vector<uint8_t> flags(static_cast<size_t>(bytes), 0);
    for (int fn : fns)
        if (fn >= 1) flags[static_cast<size_t>((fn - 1) / 8)] |= static_cast<uint8_t>(1u << ((fn - 1) % 8));
    std::string text;
    for (auto it = flags.rbegin(); it != flags.rend(); ++it) text += IntToHex(*it, 2);
    return text;
}

TFlagFrm::TFlagFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFlagFrm"));
    setWindowTitle(QStringLiteral("数据项"));
    BuildControls(*this, *new QVBoxLayout(this),
                  {Ctl::Tree("ListVw", {{"Fn", QStringLiteral("数据标示")}, {"Name", QStringLiteral("数据名称")}}, true),
                   Ctl::Button("Button1", QStringLiteral("确定")), Ctl::Button("Button2", QStringLiteral("取消"))});
    ListVw = findChild<TTreeList*>(QStringLiteral("ListVw"));
    ListVw->SetRows(DataItemRows(Globals().DataConfigFn == 39));
    connect(findChild<QPushButton*>("Button1"), &QPushButton::clicked, this, &QDialog::accept);
    connect(findChild<QPushButton*>("Button2"), &QPushButton::clicked, this, &QDialog::reject);
}

void TFlagFrm::SetFlagText(const std::string& text) {
    const std::set<int> fns = FlagTextFns(text);
    TControlValues::TRows rows = ListVw->Rows();
    // A number in the text that has no row gets no tick, so FlagText will not give it back.
    for (auto& row : rows) row[kRowChecked].assign(1, fns.count(static_cast<int>(StrToInt(row.at("Fn")))) ? '1' : '0');
    ListVw->SetRows(rows);
}

std::string TFlagFrm::FlagText() const {
    std::set<int> fns;
    for (const auto& row : ListVw->CheckedRows()) fns.insert(static_cast<int>(StrToInt(row.at("Fn"))));
    return FnsFlagText(fns);
}

int TFlagFrm::FlagBytes() const { return static_cast<int>(FlagText().size() / 2); }
