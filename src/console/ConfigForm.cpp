#include "console/ConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "PubDef/Common/SysUtils.h"
#include "PubDef/Share/PubShare.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"

QPointer<TConfigForm> ConfigForm;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

template <class T>
T* Named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* NumberEdit(const char* name) {
    auto* e = Named(new QLineEdit, name);
    e->setMaximumWidth(70);
    return e;
}

int ReadInt(const QLineEdit* e) { return static_cast<int>(StrToInt(e->text().toStdString())); }
}  // namespace

TConfigForm::TConfigForm(QWidget* owner, const TMainStationConfigRecord& config) : QDialog(owner), FConfig(config) {
    setObjectName(QStringLiteral("TConfigForm"));
    setWindowTitle(QStringLiteral("报文配置"));

    // Password
    auto* pwBox = new QGroupBox(QStringLiteral("密码"));
    rb2Bytes = Named(new QRadioButton(QStringLiteral("2字节")), "rb2Bytes");
    rb16Bytes = Named(new QRadioButton(QStringLiteral("16字节")), "rb16Bytes");
    gb2Bytes = Named(new QGroupBox, "gb2Bytes");
    edtPW1 = NumberEdit("edtPW1");
    edtPW2 = NumberEdit("edtPW2");
    auto* l2 = new QHBoxLayout(gb2Bytes);
    l2->addWidget(edtPW1);
    l2->addWidget(edtPW2);
    l2->addStretch();
    gb16Bytes = Named(new QGroupBox, "gb16Bytes");
    auto* l16 = new QGridLayout(gb16Bytes);
    for (int i = 1; i <= 16; ++i) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("edt16PW%1").arg(i));
        e->setMaximumWidth(45);
        l16->addWidget(e, (i - 1) / 8, (i - 1) % 8);
    }
    chk1 = Named(new QCheckBox(QStringLiteral("AFN06下行是否带PW")), "chk1");
    auto* pwLayout = new QGridLayout(pwBox);
    pwLayout->addWidget(rb2Bytes, 0, 0);
    pwLayout->addWidget(gb2Bytes, 0, 1);
    pwLayout->addWidget(rb16Bytes, 1, 0);
    pwLayout->addWidget(gb16Bytes, 1, 1);
    pwLayout->addWidget(chk1, 2, 0, 1, 2);

    // Frame fields
    auto* frameBox = new QGroupBox(QStringLiteral("报文"));
    cbFCV = Named(new QComboBox, "cbFCV");
    cbFCV->addItems({QStringLiteral("无效"), QStringLiteral("有效")});
    ckTP = Named(new QCheckBox(QStringLiteral("时间标识TP")), "ckTP");
    EdtA2 = NumberEdit("EdtA2");
    EdtA11 = NumberEdit("EdtA11");
    EdtA12 = NumberEdit("EdtA12");
    EdtMSA = NumberEdit("EdtMSA");
    CbGroupAddr = Named(new QCheckBox(QStringLiteral("组地址")), "CbGroupAddr");
    CbRandom = Named(new QCheckBox(QStringLiteral("主站否认AFN02")), "CbRandom");
    chk2 = Named(new QCheckBox(QStringLiteral("主站无响应")), "chk2");
    auto* fl = new QGridLayout(frameBox);
    fl->addWidget(new QLabel(QStringLiteral("FCV")), 0, 0);
    fl->addWidget(cbFCV, 0, 1);
    fl->addWidget(ckTP, 0, 2);
    fl->addWidget(new QLabel(QStringLiteral("终端地址A2")), 1, 0);
    fl->addWidget(EdtA2, 1, 1);
    fl->addWidget(new QLabel(QStringLiteral("行政区位码A1")), 2, 0);
    fl->addWidget(EdtA11, 2, 1);
    fl->addWidget(EdtA12, 2, 2);
    fl->addWidget(new QLabel(QStringLiteral("主站地址MSA")), 3, 0);
    fl->addWidget(EdtMSA, 3, 1);
    fl->addWidget(CbGroupAddr, 3, 2);
    fl->addWidget(CbRandom, 4, 0);
    fl->addWidget(chk2, 4, 1);

    // ESAM
    cbESAM = Named(new QCheckBox(QStringLiteral("ESAM加密")), "cbESAM");
    gbESAM = Named(new QGroupBox(QStringLiteral("ESAM计算MAC")), "gbESAM");
    cbESAMPort = Named(new QComboBox, "cbESAMPort");
    for (int i = 1; i <= 4; ++i) cbESAMPort->addItem(QStringLiteral("USB%1").arg(i));
    for (int i = 1; i <= 5; ++i) cbESAMPort->addItem(QStringLiteral("COM%1").arg(i));
    ComboBox1 = Named(new QComboBox, "ComboBox1");
    ComboBox1->addItems({QStringLiteral("00-第一套密钥"), QStringLiteral("01-第二套密钥")});
    ComboBox2 = Named(new QComboBox, "ComboBox2");
    for (int i = 0x01; i <= 0x0A; ++i) ComboBox2->addItem(Q(IntToHex(i, 2)));
    ComboBox3 = Named(new QComboBox, "ComboBox3");
    for (int i = 0x20; i <= 0x33; ++i) ComboBox3->addItem(Q(IntToHex(i, 2)));
    Edit1 = Named(new QLineEdit, "Edit1");
    Edit1->setReadOnly(true);
    Edit2 = Named(new QLineEdit, "Edit2");
    Edit2->setReadOnly(true);
    auto* el = new QGridLayout(gbESAM);
    el->addWidget(new QLabel(QStringLiteral("端口")), 0, 0);
    el->addWidget(cbESAMPort, 0, 1);
    el->addWidget(new QLabel(QStringLiteral("密钥")), 1, 0);
    el->addWidget(ComboBox1, 1, 1);
    el->addWidget(ComboBox2, 1, 2);
    el->addWidget(ComboBox3, 1, 3);
    el->addWidget(new QLabel(QStringLiteral("ESAM序列号")), 2, 0);
    el->addWidget(Edit1, 2, 1, 1, 3);
    el->addWidget(new QLabel(QStringLiteral("主站时间")), 3, 0);
    el->addWidget(Edit2, 3, 1, 1, 3);

    chkAFN00 = Named(new QCheckBox(QStringLiteral("确认否认提示")), "chkAFN00");
    chkAFN00->setToolTip(QStringLiteral("选中后,确认地址后加*,否认地址后加#"));
    chkSetParams = Named(new QCheckBox(QStringLiteral("批量设置参数")), "chkSetParams");
    chkSetParams->setToolTip(QStringLiteral("选中后,设置参数时将地址列表按顺序逐个设置"));

    BitBtn1 = Named(new QPushButton(QStringLiteral("确定")), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = Named(new QPushButton(QStringLiteral("取消")), "BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* main = new QVBoxLayout(this);
    main->addWidget(pwBox);
    main->addWidget(frameBox);
    main->addWidget(cbESAM);
    main->addWidget(gbESAM);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkAFN00);
    flags->addWidget(chkSetParams);
    flags->addStretch();
    main->addLayout(flags);
    main->addLayout(buttons);

    connect(rb2Bytes, &QRadioButton::clicked, this, guarded([this] { rb2BytesClick(); }));
    connect(rb16Bytes, &QRadioButton::clicked, this, guarded([this] { rb16BytesClick(); }));
    connect(cbESAM, &QCheckBox::clicked, this, guarded([this] { cbESAMClick(); }));
    connect(CbGroupAddr, &QCheckBox::clicked, this, guarded([this] { CbGroupAddrClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));

    FormCreate();
}

QLineEdit* TConfigForm::PasswordEdit16(int number) const {
    return findChild<QLineEdit*>(QStringLiteral("edt16PW%1").arg(number));
}

void TConfigForm::FormCreate() {
    const TMainStationConfigRecord& c = FConfig;
    // Both password groups show the record; the mode picks the one that is read back.
    edtPW1->setText(Q(IntToStr(c.PW1)));
    edtPW2->setText(Q(IntToStr(c.PW2)));
    for (int i = 1; i <= 16; ++i) PasswordEdit16(i)->setText(Q(IntToStr(c.PW16[i - 1])));
    if (c.Is16BytePW != 0) {
        rb16Bytes->setChecked(true);
        rb16BytesClick();
    } else {
        rb2Bytes->setChecked(true);
        rb2BytesClick();
    }
    chk1->setChecked(c.AFN06PW == 1);
    cbFCV->setCurrentIndex(c.FCV);
    ckTP->setChecked(c.TP != 0);
    EdtA2->setText(Q(IntToStr(c.A2)));
    EdtA11->setText(Q(IntToStr(c.A11)));
    EdtA12->setText(Q(IntToStr(c.A12)));
    EdtMSA->setText(Q(IntToStr(c.MSA)));
    if (c.A3 == 1) CbGroupAddr->setChecked(true);
    if (c.RanAFN02 == 1) {
        CbRandom->setChecked(true);
        chk2->setChecked(false);
    } else if (c.RanAFN02 == 0) {
        CbRandom->setChecked(false);
        chk2->setChecked(false);
    } else if (c.RanAFN02 & 0x01) {
        CbRandom->setChecked(true);
        chk2->setChecked(true);
    } else {
        CbRandom->setChecked(false);
        chk2->setChecked(true);
    }
    cbESAM->setChecked(c.ESAMEncrypt == 1);
    cbESAMClick();
    // The port and key selection show what is in use, so that OK keeps them.
    cbESAMPort->setCurrentIndex(ESAMPort >= 1 && ESAMPort <= cbESAMPort->count() ? ESAMPort - 1 : 0);
    ComboBox1->setCurrentIndex(EsamKeyState == 1 ? 1 : 0);
    ComboBox2->setCurrentIndex(std::max(0, ComboBox2->findText(Q(IntToHex(EsamKeyGroup, 2)))));
    ComboBox3->setCurrentIndex(std::max(0, ComboBox3->findText(Q(IntToHex(EsamKeyIndex, 2)))));
    Edit1->setText(Q(BytesToHex(EsamChipSerial.data(), EsamChipSerial.size())));
    Edit2->setText(QString::fromLatin1(kMasterStationTime));
    chkAFN00->setChecked(c.AFN00Flag == 1);
    chkSetParams->setChecked(false);
}

void TConfigForm::GetConfig(TMainStationConfigRecord& config) {
    ESAMPort = cbESAMPort->currentIndex() + 1;
    TMainStationConfigRecord c = FConfig;
    if (rb16Bytes->isChecked()) {
        c.Is16BytePW = 1;
        for (int i = 1; i <= 16; ++i) c.PW16[i - 1] = static_cast<uint8_t>(ReadInt(PasswordEdit16(i)));
    } else {
        c.Is16BytePW = 0;
        c.PW1 = ReadInt(edtPW1);
        c.PW2 = ReadInt(edtPW2);
    }
    c.ESAMEncrypt = cbESAM->isChecked() ? 1 : 0;
    c.A2 = ReadInt(EdtA2);
    c.A11 = ReadInt(EdtA11);
    c.A12 = ReadInt(EdtA12);
    c.MSA = ReadInt(EdtMSA);
    c.TP = ckTP->isChecked() ? 1 : 0;
    c.FCV = cbFCV->currentIndex();
    c.AFN06PW = chk1->isChecked() ? 1 : 0;
    c.A3 = CbGroupAddr->isChecked() ? 1 : 0;
    c.RanAFN02 = static_cast<uint8_t>((CbRandom->isChecked() ? 0x01 : 0) | (chk2->isChecked() ? 0x80 : 0));
    config = c;
}

void TConfigForm::BitBtn1Click() {
    EsamKeyState = ComboBox1->currentIndex();
    EsamKeyGroup = static_cast<int>(StrToInt("$" + ComboBox2->currentText().toStdString()));
    EsamKeyIndex = static_cast<int>(StrToInt("$" + ComboBox3->currentText().toStdString()));
    FConfig.A3 = CbGroupAddr->isChecked() ? 1 : 0;
    FConfig.AFN00Flag = chkAFN00->isChecked() ? 1 : 0;
    FConfig.SetParamsFlag = chkSetParams->isChecked() ? 1 : 0;
    if (Trim(EdtMSA->text().toStdString()) == "0") {
        Prompt().Message(QStringLiteral("MSA不能为0 ！"));
        return;
    }
    accept();
}

void TConfigForm::BitBtn2Click() { reject(); }

void TConfigForm::rb2BytesClick() {
    gb2Bytes->setEnabled(true);
    gb16Bytes->setEnabled(false);
}

void TConfigForm::rb16BytesClick() {
    gb16Bytes->setEnabled(true);
    gb2Bytes->setEnabled(false);
}

void TConfigForm::cbESAMClick() { gbESAM->setVisible(cbESAM->isChecked()); }
