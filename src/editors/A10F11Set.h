#pragma once
// AFN 10H F11, a remote power-on forwarded to a meter (flag FFH). The form builds its data
// unit on commit; the command sends it, Pn 0.
#include <QPointer>

#include "PubDef/AFN10/TAFN10_Basic_Class.h"
#include "editors/A10Relays.h"

class TA10F11SetForm : public TA10RemoteSetForm<TAFN10_F11_Class> {
public:
    explicit TA10F11SetForm(QWidget* owner = nullptr);

protected:
    void BuildRemote(const TControlValues& v, TAFN10_F11_Class& unit) const override;
};

extern QPointer<TA10F11SetForm> A10F11SetForm;

void BuildA10F11(const TControlValues& v, TAFN10_F11_Class& unit);
