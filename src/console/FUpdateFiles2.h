#pragma once
// "打开设备1": the cipher machine's address, port and time-out, read by the security
// command that connects to it.
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

// Address shown until the operator enters the site's cipher machine.
inline constexpr const char* kDefaultCipherAddress = "192.168.1.200";

class TFUpdateFiles2 : public QDialog {
    Q_OBJECT
public:
    explicit TFUpdateFiles2(QWidget* owner = nullptr);

    void FormCreate() {}
    // "确定": closes with OK.
    void btnUpdateClick();

    QLineEdit* edtServerIP;
    QLineEdit* edtPort;
    QLineEdit* Edit1;  // time-out in seconds
    QPushButton* btnUpdate;
};

extern QPointer<TFUpdateFiles2> FUpdateFiles2;
