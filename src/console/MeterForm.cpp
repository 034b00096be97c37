/*
 * Lets the user enter a meter count and a first meter number, and turns two such numbers into a
 * request. The constructor builds two edits that share one key filter and differ in length; OK
 * runs YesClick, which accepts the dialog once both numbers pass, and cancel just rejects it.
 * MeterRangeRequest does not touch the dialog: it takes plain numbers and relies on the ranges
 * that YesClick checks.
 */
#include "console/MeterForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Guarded.h"
#include "platform/InputChecks.h"
#include "platform/KeyFilter.h"
#include "platform/TypedFields.h"

// A QPointer turns null by itself when the dialog is deleted, so test it before use.
QPointer<TMeterForm> MeterForm;

TMeterForm::TMeterForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TMeterForm"));
    setWindowTitle(QStringLiteral("表数量和表序号"));

    auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(QStringLiteral("1"), this);
        e->setObjectName(QString::fromLatin1(name));
        SetFieldLength(*e, length);
        SetKeyFilter(*e, &TMeterForm::MeterCountKeyPress);
        return e;
    };
    MeterCount = edit("MeterCount", 3);
    MeterIndex = edit("MeterIndex", 5);
    Yes = new QPushButton(QStringLiteral("确定"), this);
    Yes->setObjectName(QStringLiteral("Yes"));
    No = new QPushButton(QStringLiteral("取消"), this);
    No->setObjectName(QStringLiteral("No"));

    auto* grid = new QGridLayout(this);
    // Each label names its edit in a refusal.
    auto label = [this](const QString& text, QLineEdit* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("表数量"), MeterCount), 0, 0);
    grid->addWidget(MeterCount, 0, 1);
    grid->addWidget(label(QStringLiteral("表序号"), MeterIndex), 1, 0);
    grid->addWidget(MeterIndex, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Yes);
    buttons->addWidget(No);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(Yes, &QPushButton::clicked, this, guarded([this] { YesClick(); }));
    connect(No, &QPushButton::clicked, this, &QDialog::reject);
}

bool TMeterForm::MeterCountKeyPress(QChar key) {
    const char16_t c = key.unicode();
    return c == u'\b' || (c >= u'0' && c <= u'9');
}

void TMeterForm::YesClick() {
    // A number pasted past its edit's length is refused whole, never read as its first digits;
    // what a paste put into an edit within it is refused naming the edit, as the two share the
    // box.
    CheckFieldLengths(*this);
    // The parsed value is dropped here; only the range matters. 999 fits the three characters of
    // the count but lies above 255. As accept() comes last, a check that throws leaves the dialog
    // open.
    const auto check = [](QLineEdit* edit, int32_t max) {
        int32_t value = 0;
        CheckNamedIntEdit(edit, value, 0, max, QString::fromStdString(EditLabel(*edit)));
    };
    check(MeterCount, 255);
    check(MeterIndex, 65535);
    accept();
}

// Count 3 and first 300 (0x012C) give the bytes 03 2C 01. The casts keep only the low bits, so a
// count of 256 would be sent as 0. With count 0 the first number is ignored.
TMeterRangeRequest MeterRangeRequest(int count, int first) {
    TMeterRangeRequest r;
    if (count == 0) {
        r.Pn = 255;
        return r;
    }
    r.DataUnit = {static_cast<uint8_t>(count), static_cast<uint8_t>(first & 0xFF),
                  static_cast<uint8_t>((first >> 8) & 0xFF)};
    r.Pn = 0;
    return r;
}
