#pragma once
// "FTP升级": where the terminal shall fetch an upgrade by FTP (main and backup server with
// port and folder, one account, a configuration file and up to four program files). "设置"
// builds the AFN 0FH F97 data unit and closes with OK; the menu item "FTP升级终端" then sends
// it. The form also opens and closes the program's own FTP service.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "PubDef/AFN0F/TAFNF_Base_Class.h"

class QLineEdit;

class TAFF97SetForm : public QDialog {
    Q_OBJECT
public:
    explicit TAFF97SetForm(QWidget* owner = nullptr);

    // "设置": the data unit from the controls, then OK. A bad address or port keeps the form
    // open.
    void btnOKClick();
    // The FTP service of the main window.
    void btnFtpOpenClick();
    void btnFtpCloseClick();

    // Built by "设置".
    std::unique_ptr<TAFNF_F97_Class> FDataUnit;

    QLineEdit* ipedtMainIP;
    QLineEdit* ipedtMinorIP;

private:
    void ChooseFolder(const char* edit);
    void ChooseFile(const char* edit);
};

extern QPointer<TAFF97SetForm> AFF97SetForm;
