#pragma once
// "系统参数": the upgrade console's server and switch settings, and its server started or
// stopped from here. Every control but the task limit sits in one group that can be edited
// only while the server is closed.
#include <QDialog>

#include "tools/Upgrade/UpdatePara.h"

class TfrmUpdate;
class QGroupBox;
class QPushButton;

class Tfrm_SysPara : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_SysPara(TfrmUpdate& console, QWidget* parent = nullptr);

    void FormShow();
    void butDefaultClick();
    void rzbbtnStartClick();
    void rzbbtnStopClick();

    // The controls' values into a settings record; the address lists and front-end keys are
    // those of Base. Raises ConversionError naming the field for a port that is no integer or
    // past two bytes, a switch address or APN that cannot go as typed.
    TxSocketPara Collect(const TxSocketPara& Base) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmUpdate& console_;
    QGroupBox* group_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
};
