#include "console/AddTermForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PubDef/Common/Errors.h"
#include "platform/Guarded.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"
#include "platform/UiPrompt.h"

QPointer<TAddTermForm> AddTermForm;

TAddTermForm::TAddTermForm(QWidget* owner, const TMainStationConfigRecord& config) : QDialog(owner), config_(config) {
    setObjectName(QStringLiteral("TAddTermForm"));
    setWindowTitle(QStringLiteral("终端地址"));

    Label1 = new QLabel(QStringLiteral("终端地址"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    TermEdit = new QLineEdit(this);
    TermEdit->setObjectName(QStringLiteral("TermEdit"));
    SetFieldLength(*TermEdit, 8);
    // A refusal names the address as this label reads.
    Label1->setBuddy(TermEdit);
    // Typed characters are filtered, and those dropped named under the edit; a paste goes in
    // whole, and OK checks it.
    SetKeyFilter(*TermEdit, &TAddTermForm::TermEditKeyPress, [this](QChar c) { ShowDropped(c); });
    LblRule = new QLabel(this);
    LblRule->setObjectName(QStringLiteral("LblRule"));
    LblRule->setWordWrap(true);
    LblRule->hide();
    LblHint = new QLabel(this);
    LblHint->setObjectName(QStringLiteral("LblHint"));
    LblHint->setStyleSheet(QStringLiteral("color: red"));
    SureButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    SureButton->setObjectName(QStringLiteral("SureButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(TermEdit, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SureButton);
    buttons->addWidget(CancelButton);
    grid->addWidget(LblRule, 1, 1);
    grid->addWidget(LblHint, 2, 0, 1, 2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(SureButton, &QPushButton::clicked, this, guarded([this] { SureButtonClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TermEdit, &QLineEdit::textChanged, this, guarded([this] { TermEditChange(); }));
}

void TAddTermForm::FormShow() {
    SetFieldLength(*TermEdit, config_.AddrType != 0 ? 9 : 8);
    const QString mode = Label2->text();
    setWindowTitle(mode == u"1"   ? QStringLiteral("增加终端")
                   : mode == u"2" ? QStringLiteral("修改终端")
                                  : QStringLiteral("终端地址"));
    dropped_.clear();
    LblHint->clear();
}

void TAddTermForm::SetRule(const QString& rule) {
    LblRule->setText(rule);
    LblRule->setVisible(!rule.isEmpty());
}

bool TAddTermForm::TermEditKeyPress(QChar key) {
    const char16_t c = key.unicode();
    return c == u'\b' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool TAddTermForm::TermEditTaken() const {
    const QString text = TermEdit->text();
    return Check ? Check(text).isEmpty() : text.size() == FieldLength(*TermEdit);
}

void TAddTermForm::TermEditChange() {
    // What was dropped stays named while the address is not right yet: the operator compares
    // the edit with what he meant to type.
    if (!dropped_.isEmpty() && TermEditTaken()) {
        dropped_.clear();
        LblHint->clear();
    }
    if (Label2->text() != u"1") return;
    if (TermEdit->text().trimmed().size() == FieldLength(*TermEdit)) SureButton->setFocus();
}

void TAddTermForm::ShowDropped(QChar c) {
    if (!dropped_.contains(c)) dropped_ += c;
    QString names;
    bool lowerHexOnly = true;
    for (const QChar d : dropped_) {
        names += QStringLiteral("“%1”").arg(d);
        lowerHexOnly = lowerHexOnly && d.isLower() && TermEditKeyPress(d.toUpper());
    }
    LblHint->setText(names + (lowerHexOnly ? QStringLiteral("未输入：字母请用大写A-F")
                                           : QStringLiteral("未输入：只能输入0-9和A-F")));
}

void TAddTermForm::SureButtonClick() {
    // An address pasted past the edit's length is refused whole: cut, it would name another
    // terminal.
    QString refusal;
    size_t place = 0;
    try {
        EditText(*TermEdit);
    } catch (const ConversionError& e) {
        refusal = QString::fromStdString(e.what());
        place = e.Place();
    }
    if (refusal.isEmpty() && Check) refusal = Check(TermEdit->text());
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    Prompt().Box(UiPrompt::Icon::Warning, QStringLiteral("警告"), refusal, UiPrompt::Buttons::Ok);
    // The address selected for typing over, or the character refused in it that the edit does
    // not show, so that one key removes it.
    TermEdit->selectAll();
    FocusField(*TermEdit, place);
    if (place == 0) SelectUnseenChar(*TermEdit);
}

void TAddTermForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}
