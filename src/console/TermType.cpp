/*
 * Lets the operator pick a terminal type and address mode, loading both from the configuration
 * file when the dialog is shown and storing them on confirmation. Construction only builds and
 * wires the widgets; the address list stays empty until the show event runs FormShow. Both
 * settings travel as plain positions, so the order of the radio items and combo entries is part of
 * the stored format.
 */
#include "console/TermType.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "console/Config.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"

// A QPointer turns null by itself when the dialog is destroyed, so a test for null is enough
// before use.
QPointer<TTermForm> TermForm;

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    // Rounds up so that a last, partly filled column still fits: 5 items in 2 columns give (5 + 2
    // - 1) / 2 = 3 rows, and item 3 lands in row 0, column 1. A column count of 0 or less puts
    // everything in one row.
    const int rows = columns > 0 ? (static_cast<int>(items.size()) + columns - 1) / columns : 1;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i]);
        group_->addButton(b, i);
        // Filled column by column: the items read top to bottom.
        grid->addWidget(b, i % rows, i / rows);
    }
}

// Button ids were assigned from the item positions, so the checked id is the item index.
int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    // With two items, 5 becomes 1. In an empty group the clamp yields -1, which falls into the
    // branch below.
    if (index >= Count()) index = Count() - 1;
    if (index < 0) {
        // A button group cannot be left without a checked button while it is exclusive.
        group_->setExclusive(false);
        for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    group_->button(index)->setChecked(true);
}

int TRadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton* TRadioGroup::Button(int index) const { return static_cast<QRadioButton*>(group_->button(index)); }

// ---------------------------------------------------------------- TTermForm

TTermForm::TTermForm(QWidget* owner, const QString& mainCaption) : QDialog(owner), mainCaption_(mainCaption) {
    setObjectName(QStringLiteral("TTermForm"));
    setWindowTitle(QStringLiteral("测试终端类型"));
    // Dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The widgets start without a parent; the layouts installed on the dialog make it their owner.
    TermTypeRadio = new TRadioGroup(QStringLiteral("终端类型"),
                                    {QStringLiteral("Hexwell采集终端"), QStringLiteral("Hexwell采集终端(Vavodo)")}, 2);
    TermTypeRadio->setObjectName(QStringLiteral("TermTypeRadio"));
    for (int i = 0; i < TermTypeRadio->Count(); ++i)
        TermTypeRadio->Button(i)->setObjectName(QStringLiteral("TermTypeRadioItem%1").arg(i));
    Label1 = new QLabel(QStringLiteral("终端地址模式"));
    Label1->setObjectName(QStringLiteral("Label1"));
    CbTermAddrMode = new QComboBox;
    CbTermAddrMode->setObjectName(QStringLiteral("CbTermAddrMode"));
    Button1 = new QPushButton(QStringLiteral("确  定"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("取  消"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // Without this, focusing the button would make it the default and Enter would cancel.
    Button2->setAutoDefault(false);
    StatusBar1 = new QLabel;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    auto* mode = new QHBoxLayout;
    mode->addWidget(Label1);
    mode->addWidget(CbTermAddrMode, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TermTypeRadio);
    layout->addLayout(mode);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
}

void TTermForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimized
    // window; reloading then would discard unsaved choices.
    if (!event->spontaneous()) RunGuarded([this] { FormShow(); });
}

void TTermForm::keyPressEvent(QKeyEvent* event) {
    // "确  定" is the cancel button as well: Esc confirms.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTermForm::FormShow() {
    StatusBar1->setText(mainCaption_);
    // The same instance can be shown repeatedly, and the entries would otherwise pile up.
    CbTermAddrMode->clear();
    CbTermAddrMode->addItems({QStringLiteral("16进制"), QStringLiteral("10进制")});
    const IniFile ini(ConfigFileName());
    TermTypeRadio->SetItemIndex(ReadSetting(ini, ConfigKeys().TermType, 0));
    CbTermAddrMode->setCurrentIndex(ReadAddrType());
}

void TTermForm::Button1Click() {
    IniFile ini(ConfigFileName());
    // Both values are written before the commit, and an exception on the way skips accept().
    IniFile::Batch batch(ini);
    ini.WriteInteger("Config", "AddrType", CbTermAddrMode->currentIndex());
    ini.WriteInteger("Config", "TermType", TermTypeRadio->ItemIndex());
    batch.Commit();
    accept();
}

void TTermForm::Button2Click() { reject(); }
