#pragma once
// The frame-settings dialog "报文配置": edits a copy of the frame settings, the ESAM port and
// the ESAM key selection.
#include <QDialog>
#include <QPointer>

#include "console/Config.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TConfigForm : public QDialog {
    Q_OBJECT
public:
    // CreateWithConfig: the form works on a copy of config.
    TConfigForm(QWidget* owner, const TMainStationConfigRecord& config);

    // The copy with the controls' values. Sets ESAMPort at once. A password, address or MSA
    // edit that is no number raises ConversionError and leaves config unchanged.
    void GetConfig(TMainStationConfigRecord& config);

    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel
    void rb2BytesClick();
    void rb16BytesClick();
    void cbESAMClick();
    void CbGroupAddrClick() {}

private:
    void FormCreate();
    QLineEdit* PasswordEdit16(int number) const;

    TMainStationConfigRecord FConfig;

    QRadioButton* rb2Bytes;
    QRadioButton* rb16Bytes;
    QGroupBox* gb2Bytes;
    QGroupBox* gb16Bytes;
    QLineEdit* edtPW1;
    QLineEdit* edtPW2;
    QCheckBox* chk1;
    QComboBox* cbFCV;
    QCheckBox* ckTP;
    QLineEdit* EdtA2;
    QLineEdit* EdtA11;
    QLineEdit* EdtA12;
    QLineEdit* EdtMSA;
    QCheckBox* CbGroupAddr;
    QCheckBox* CbRandom;
    QCheckBox* chk2;
    QCheckBox* cbESAM;
    QGroupBox* gbESAM;
    QComboBox* cbESAMPort;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* chkAFN00;
    QCheckBox* chkSetParams;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

// The open frame-settings dialog; null when none is.
extern QPointer<TConfigForm> ConfigForm;
