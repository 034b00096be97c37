#include "editors/GetParam.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "editors/EditorBase.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"
#include "platform/TreeList.h"

int PnBeg = 1;
int PnEnd = 0;

namespace {
constexpr const char* kList = "IdxList";
constexpr const char* kNumber = "IDX";
// More numbers than any count can carry: a longer range is listed this far and refused on
// sending, instead of filling the list for minutes.
constexpr int64_t kMaxListed = 65536;

int IntOr(const QLineEdit* edit, int def) {
    const auto v = TryStrToInt(Trim(edit->text().toStdString()));
    return v ? static_cast<int>(*v) : def;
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

TGetFrm::TFill TGetFrm::Fill() {
    IdxList->SetRows({});
    const std::string start = Trim(txtStart->text().toStdString());
    const std::string end = Trim(Cnt->text().toStdString());
    if (start.empty() || end.empty()) return TFill::Empty;
    const auto first = TryStrToInt(start);
    const auto last = TryStrToInt(end);
    if (!first || !last) return TFill::NotANumber;
    if (*last < *first || *first == 0) return TFill::Ok;
    TControlValues::TRows rows;
    for (int64_t n = *first; n <= *last && n - *first < kMaxListed; ++n) rows.push_back({{kNumber, IntToStr(n)}});
    IdxList->SetRows(rows);
    return TFill::Ok;
}

void TGetFrm::FieldChange() {
    if (changing_) return;
    changing_ = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{changing_};
    if (Fill() == TFill::Ok) return;
    Cnt->setText(QStringLiteral("0"));
    if (Fill() == TFill::NotANumber) StrToInt(Trim(txtStart->text().toStdString()));  // its conversion error
}

void TGetFrm::Button1Click() {
    if (Check) Check(Numbers());
    if (cbRec->isChecked()) {
        PnBeg = IntOr(txtStart, 1);
        PnEnd = IntOr(Cnt, 0);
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
    if (!fits) {
        Prompt().Information(QString::fromStdString(Format("序号个数和序号不能超过%d!", static_cast<int>(max))));
        throw SilentAbort();
    }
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
