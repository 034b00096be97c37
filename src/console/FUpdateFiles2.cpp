/*
 * Builds a dialog of three prefilled text fields and one button that closes it as accepted. The
 * values stay as text in the edits, where the code that opened the dialog reads them.
 */
#include "console/FUpdateFiles2.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Guarded.h"
#include "platform/TypedFields.h"

// Turns null by itself when the dialog is destroyed, so test it before use.
QPointer<TFUpdateFiles2> FUpdateFiles2;

TFUpdateFiles2::TFUpdateFiles2(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TFUpdateFiles2"));
    setWindowTitle(QStringLiteral("打开设备1"));
    // Created without a parent; adding it to the layout below hands it to the dialog, which then
    // deletes it.
    edtServerIP = new QLineEdit(QString::fromLatin1(kDefaultCipherAddress));
    edtServerIP->setObjectName(QStringLiteral("edtServerIP"));
    edtPort = new QLineEdit(QStringLiteral("6666"));
    edtPort->setObjectName(QStringLiteral("edtPort"));
    Edit1 = new QLineEdit(QStringLiteral("10"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // No edit cuts what is pasted (Qt's default would at 32767 characters).
    for (QLineEdit* e : {edtServerIP, edtPort, Edit1}) SetFieldLength(*e, 0);
    btnUpdate = new QPushButton(QStringLiteral("确定"));
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setDefault(true);

    // Installed on the dialog at construction, which is why widgets added to it become the
    // dialog's children.
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("  密码机IP地址")), 0, 0);
    layout->addWidget(edtServerIP, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("密码机端口号")), 2, 0);
    layout->addWidget(edtPort, 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("最大超时时间")), 4, 0);
    layout->addWidget(Edit1, 5, 0);
    layout->addWidget(btnUpdate, 6, 0);

    connect(btnUpdate, &QPushButton::clicked, this, guarded([this] { btnUpdateClick(); }));
    FormCreate();
}

void TFUpdateFiles2::btnUpdateClick() { accept(); }
