#pragma once
// The channel dialog "通讯方式", built from a control table: the channel and its parameters. Each channel keeps its own
// last entries in COMconfig.ini beside the program, in a section named after its radio.
#include <QDialog>
#include <QPointer>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// ProgramDir() + "COMconfig.ini".
std::string ComConfigFileName();

class TSetServerForm : public QDialog {
    Q_OBJECT
public:
    // CreateWithSettings: the edits take the settings, the channel's radio is turned on (which
    // loads its section of COMconfig.ini over them), then the serial combos take theirs.
    TSetServerForm(QWidget* owner, const std::string& ServerAddress, int ServerPort, int ListenPort, int ChannelType,
                   int ComId, int Parity, int BaudRate);

    // Each loads its section of COMconfig.ini and shows only its own group box.
    void RBComClick();
    void RBTcpipClick();
    void RBTcpipServerClick();
    void rb1Click();
    // Writes all eight keys, whichever radio is on, and closes with OK.
    void BtnOKClick();
    void BtnCancelClick();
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
    QLabel* LblComDevice;  // the device the chosen "COMn" stands for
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
    template <class T>
    T* Control(const char* name) const;
    void ShowOnly(QGroupBox* box);
    void ShowComDevice();
};

// The open channel dialog; null when none is.
extern QPointer<TSetServerForm> SetServerForm;
