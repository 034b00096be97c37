#pragma once
// The channel dialog "通讯方式", built from a control table: the channel and its parameters. Each channel keeps its own
// last entries in COMconfig.ini beside the program, in a section named after its radio.
#include <QDialog>
#include <QPointer>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

#include "console/Config.h"

// ProgramDir() + "COMconfig.ini".
std::string ComConfigFileName();

// The keys of COMconfig.ini that the program takes as they are read. The parity text becomes the
// serial channel's parity and the time-out goes with every web-service call: a value neither
// holds is shown and used as without the key (the combo as it is, 10 seconds) and told
// (platform/SettingValues.h). The ports and the baud rate are edits of the dialog, shown as the
// file has them and checked with the ranges of their Config.INI keys when the dialog is
// confirmed; the port combo's text (a device path too), the front-end address (a host name too;
// the archive message refuses one that is no IPv4 address) and the web-service address are
// texts.
struct TComConfigKeys {
    TSettingKey Parity;   // [串口] 校验位: 无校验, 奇校验, 偶校验
    TSettingKey Timeout;  // [WebService] WebService延时: 1 ~ 86400 seconds
};
const TComConfigKeys& ComConfigKeys();

// Reads the keys above as the dialog loads them over the settings in use, so that a value
// refused is told at start.
void CheckComConfig(const TChannelSettings& settings);

class TSetServerForm : public QDialog {
    Q_OBJECT
public:
    // CreateWithSettings: the edits take the settings, the channel's radio is turned on (which
    // loads its section of COMconfig.ini over them), the web service's edits take their section
    // whichever channel is on (the service has no settings of its own, and OK writes its keys
    // back), then the serial combos take theirs. The
    // port combo lists the serial devices present now ("COMn" is the n-th) and takes a typed
    // device path too; ComDevice, when set, is such a path.
    TSetServerForm(QWidget* owner, const std::string& ServerAddress, int ServerPort, int ListenPort, int ChannelType,
                   int ComId, int Parity, int BaudRate, const std::string& ComDevice = {});

    // Each loads its section of COMconfig.ini and shows only its own group box. A key the file
    // lacks leaves an edit with the dialog's own first value ("127.0.0.1", "8602", "10") and a
    // combo as it is.
    void RBComClick();
    void RBTcpipClick();
    void RBTcpipServerClick();
    void rb1Click();
    // Checks the numbers of the chosen channel first (its port 1-65535, the baud rate, the
    // time-out 1-86400 seconds): a refused one is named in a box, gets the focus and the dialog
    // stays open with what was typed (SilentAbort). The other channels' fields are not judged.
    // Then writes all eight keys as typed, whichever radio is on, and closes with OK.
    void BtnOKClick();
    // The channel of the radio that is on (0 serial ... 3 web service).
    int ChannelType() const;
    // The number in one of the number fields (EdtPort, EdtServerPort, the baud rate's edit,
    // edt2) when its text passes the field's check, else saved: a field of a channel not chosen
    // that holds no valid number leaves its setting as it was.
    int NumberOr(const QLineEdit* edit, int saved) const;
    void BtnCancelClick();
    // The port chosen: an item "COMn" (or a typed "COMn") gives n and no device; any other
    // text is a device path, used as it is.
    int ComId() const;
    std::string ComDevice() const;
    // "测试连接": fetches the service description of the address in edt1.
    void btn1Click();

    QRadioButton* RBCom;
    QRadioButton* RBTcpip;
    QRadioButton* RBTcpipServer;
    QRadioButton* rb1;
    QGroupBox* GBComm;
    QComboBox* CBComid;
    QComboBox* CBParity;
    QComboBox* CBBaudRate;
    QLabel* LblComDevice;  // the device the chosen port stands for
    QGroupBox* GBClinet;
    QLineEdit* EdtAddress;
    QLineEdit* EdtPort;
    QGroupBox* GBServer;
    QLineEdit* EdtServerPort;
    QGroupBox* grp1;
    QLineEdit* edt1;
    QLineEdit* edt2;
    QPushButton* btn1;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

private:
    struct TNumberField {
        QLineEdit* Edit;
        int Channel;
        int32_t Min, Max;
        QString Name;
    };
    std::vector<TNumberField> NumberFields() const;
    template <class T>
    T* Control(const char* name) const;
    void ShowOnly(QGroupBox* box);
    void ShowComDevice();
    void LoadWebFields();
};

// The open channel dialog; null when none is.
extern QPointer<TSetServerForm> SetServerForm;
