#include "editors/GetParam.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "editors/EditorBase.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/TypedFields.h"
#include "platform/TreeList.h"

int PnBeg = 1;
int PnEnd = 0;

namespace {
constexpr const char* kList = "IdxList";
constexpr const char* kNumber = "IDX";
// The numbers the fields take: what a two-byte number holds (so the list never runs longer
// than any count carries).
const TFieldRange kRecordNumbers = TFieldRange::OfBytes(2);

// The number a field holds as OK reads it, or nothing.
std::optional<int64_t> Typed(const QLineEdit& edit) {
    try {
        return TypedWhole(kRecordNumbers, edit.text().toStdString());
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}
}  // namespace

TGetFrm::TGetFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TGetFrm"));
    setWindowTitle(QStringLiteral("参数查询"));
    BuildControls(*this, *new QVBoxLayout(this),
                  {Ctl::Edit("txtStart", QStringLiteral("起始"), QStringLiteral("1")),
                   Ctl::Edit("Cnt", QStringLiteral("结束")), Ctl::Check("cbRec", QStringLiteral("记录上次"), true),
                   Ctl::Tree(kList, {{kNumber, QStringLiteral("序号")}}),
                   Ctl::Button("Button1", QStringLiteral("确定")), Ctl::Button("Button2", QStringLiteral("取消"))});
    txtStart = findChild<QLineEdit*>(QStringLiteral("txtStart"));
    Cnt = findChild<QLineEdit*>(QStringLiteral("Cnt"));
    cbRec = findChild<QCheckBox*>(QStringLiteral("cbRec"));
    IdxList = findChild<TTreeList*>(QString::fromLatin1(kList));
    Button1 = findChild<QPushButton*>(QStringLiteral("Button1"));
    Button2 = findChild<QPushButton*>(QStringLiteral("Button2"));
    connect(txtStart, &QLineEdit::textChanged, this, guarded([this] { FieldChange(); }));
    connect(Cnt, &QLineEdit::textChanged, this, guarded([this] { FieldChange(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
}

void TGetFrm::ReadConfig() {
    PnBeg = ReadRememberedInt("Config", "pnbeg", 1);
    PnEnd = ReadRememberedInt("Config", "pnend", 0);
}

void TGetFrm::WriteConfig() {
    WriteRemembered("Config", "pnbeg", IntToStr(PnBeg));
    WriteRemembered("Config", "pnend", IntToStr(PnEnd));
}

void TGetFrm::showEvent(QShowEvent* event) {
    RunGuarded([this] { FormShow(); });
    QDialog::showEvent(event);
}

void TGetFrm::FormShow() {
    ReadConfig();
    const bool remembered = cbRec->isChecked();
    txtStart->setText(remembered ? QString::number(PnBeg) : QStringLiteral("1"));
    Cnt->setText(remembered ? QString::number(PnEnd) : QStringLiteral("0"));
}

void TGetFrm::FieldChange() {
    // While the operator types the list follows the two fields, and says nothing: a field that is
    // no number OK takes (yet) leaves the list empty and is named on OK, as typed.
    IdxList->SetRows({});
    const std::optional<int64_t> first = Typed(*txtStart);
    const std::optional<int64_t> last = Typed(*Cnt);
    if (!first || !last || *last < *first || *first == 0) return;
    TControlValues::TRows rows;
    for (int64_t n = *first; n <= *last; ++n) rows.push_back({{kNumber, IntToStr(n)}});
    IdxList->SetRows(rows);
}

void TGetFrm::Button1Click() {
    // The fields as they show, each named by its label; the list was filled from them.
    const auto field = [](QLineEdit& edit) {
        try {
            return EditWhole(edit, kRecordNumbers);
        } catch (const ConversionError&) {
            edit.setFocus();
            throw;
        }
    };
    const int64_t first = field(*txtStart);
    const int64_t last = field(*Cnt);
    // The list runs from the start to the end: what the caller cannot send of it is the end's.
    if (Check) {
        try {
            NamedField(EditLabel(*this, "Cnt"), [this] { Check(Numbers()); });
        } catch (const ConversionError&) {
            Cnt->setFocus();
            throw;
        }
    }
    if (cbRec->isChecked()) {
        PnBeg = static_cast<int>(first);
        PnEnd = static_cast<int>(last);
    } else {
        PnBeg = 1;
        PnEnd = 0;
    }
    WriteConfig();
    accept();
}

void TGetFrm::Button2Click() { reject(); }

std::vector<int64_t> TGetFrm::Numbers() const {
    std::vector<int64_t> out;
    for (const auto& row : IdxList->Rows()) out.push_back(StrToInt(row.at(kNumber)));
    return out;
}

// ---- the counted query ---------------------------------------------------------------------

int CountedQueryWidth(uint16_t fn) { return fn == 10 || fn == 84 || fn == 204 ? 2 : 1; }

std::vector<uint8_t> CountedQueryUnit(const std::vector<int64_t>& numbers, int width) {
    const int64_t max = width == 2 ? 0xFFFF : 0xFF;
    bool fits = static_cast<int64_t>(numbers.size()) <= max;
    for (int64_t n : numbers) fits = fits && n >= 0 && n <= max;
    if (!fits) throw ConversionError(Format("序号个数和序号不能超过%d!", static_cast<int>(max)));
    std::vector<uint8_t> unit;
    auto put = [&](int64_t v) {
        unit.push_back(static_cast<uint8_t>(v & 0xFF));
        if (width == 2) unit.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    put(static_cast<int64_t>(numbers.size()));
    for (int64_t n : numbers) put(n);
    return unit;
}

void CountedTableQuery(uint16_t fn, QWidget* owner) {
    int& queryFn = Globals().CurArgQueryFn;
    const bool setsQueryFn = fn == 10 || fn == 84;
    if (setsQueryFn) queryFn = fn;
    // Nothing sent: the answer it announced will not come.
    struct TReset {
        int& queryFn;
        bool armed;
        ~TReset() {
            if (armed) queryFn = 0;
        }
    } reset{queryFn, setsQueryFn};

    // The query goes to the terminal selected now, whatever frames that come while the dialog
    // is open select.
    TSendTarget target = EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{};
    std::unique_ptr<TGetFrm> form(new TGetFrm(owner));
    const int width = CountedQueryWidth(fn);
    form->Check = [width](const std::vector<int64_t>& numbers) { CountedQueryUnit(numbers, width); };
    if (Dialogs::exec(*form) != QDialog::Accepted) return;
    const std::vector<uint8_t> unit = CountedQueryUnit(form->Numbers(), CountedQueryWidth(fn));
    TSendFrameStream stream;
    stream.Write(unit.data(), unit.size());
    reset.armed = false;
    if (EditorHost().SendFrameFor) EditorHost().SendFrameFor(stream, 0x0A, fn, 0, target);
}
