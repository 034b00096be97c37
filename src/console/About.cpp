/*
 * Builds a read-only dialog in code: the constructor creates the widgets, hands them to a vertical
 * layout, then has FormCreate fill in the caption it was given.
 */
#include "console/About.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A QPointer, so it reads null once the box it points to is destroyed.
QPointer<TAboutBox> AboutBox;

TAboutBox::TAboutBox(QWidget* owner, const QString& mainCaption) : QDialog(owner) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("版本信息"));

    Label2 = new QLabel;
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 =
        new QLabel(QStringLiteral("版本历史：\n"
                                  "3.0.38  Q/GDW 376-2013 规约；按终端类型显示菜单；终端列表按类型保存"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(HotKeyLines().join(QLatin1Char('\n')));
    OKButton = new QPushButton(QStringLiteral("确定"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);

    // The widgets are created without a parent; adding them to this layout makes the dialog their
    // owner, which frees them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    // Stretch 1 against 0 for the others gives the memo the spare height when the dialog grows.
    layout->addWidget(Memo1, 1);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Must come after Label2 is created, since FormCreate writes through that pointer.
    FormCreate(mainCaption);
}

void TAboutBox::FormCreate(const QString& mainCaption) { Label2->setText(QStringLiteral("\r") + mainCaption); }

// Display text only: no key is bound here, so a changed shortcut needs its line edited too.
QStringList TAboutBox::HotKeyLines() {
    return {QStringLiteral("快捷键："),
            QString(),
            QStringLiteral("F1:打开【通讯方式\r】"),
            QStringLiteral("F2:打开【报文配置】"),
            QStringLiteral("F3:清除窗体信息"),
            QStringLiteral("F4:重复发送上次报文"),
            QStringLiteral("F5:打开/关闭串口"),
            QStringLiteral("F6:打开【自动校表】"),
            QStringLiteral("F7:打开【手动校表】"),
            QStringLiteral("F9:查询终端版本【测试通道】"),
            QStringLiteral("F12:打开【生产调试】")};
}
