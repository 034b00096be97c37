#pragma once
// The frame-settings dialog "报文配置": edits a copy of the frame settings, the ESAM port and
// the ESAM key selection. Built from a control table; the plain fields are bound to the
// record, the password modes and the denial flags keep their own code.
#include <QDialog>
#include <QPointer>

#include "console/Config.h"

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
    template <class T>
    T* Control(const char* name) const;

    TMainStationConfigRecord FConfig;
};

// The open frame-settings dialog; null when none is.
extern QPointer<TConfigForm> ConfigForm;
