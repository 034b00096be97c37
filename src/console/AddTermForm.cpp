#include "console/AddTermForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPointer<TAddTermForm> AddTermForm;

TAddTermForm::TAddTermForm(QWidget* owner, const TMainStationConfigRecord& config) : QDialog(owner), config_(config) {
    setObjectName(QStringLiteral("TAddTermForm"));
    setWindowTitle(QStringLiteral("AddTermForm"));

    Label1 = new QLabel(QStringLiteral("终端地址"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    TermEdit = new QLineEdit(this);
    TermEdit->setObjectName(QStringLiteral("TermEdit"));
    TermEdit->setMaxLength(8);
    TermEdit->installEventFilter(this);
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
    grid->addLayout(buttons, 1, 0, 1, 2);

    connect(SureButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TermEdit, &QLineEdit::textChanged, this, [this] { TermEditChange(); });
}

void TAddTermForm::FormShow() { TermEdit->setMaxLength(config_.AddrType != 0 ? 9 : 8); }

bool TAddTermForm::TermEditKeyPress(QChar key) {
    const char16_t c = key.unicode();
    return c == u'\b' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

void TAddTermForm::TermEditChange() {
    if (Label2->text() != u"1") return;
    if (TermEdit->text().trimmed().size() == TermEdit->maxLength()) SureButton->setFocus();
}

void TAddTermForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

bool TAddTermForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TermEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Typed characters are filtered; control keys (backspace, Enter, Escape ...) pass. A
        // paste would bypass the filter.
        if (key->matches(QKeySequence::Paste)) return true;
        const QString text = key->text();
        if (!text.isEmpty() && text.front().isPrint() && !TermEditKeyPress(text.front())) return true;
    }
    return QDialog::eventFilter(watched, event);
}
