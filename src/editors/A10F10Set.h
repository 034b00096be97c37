#pragma once
// AFN 10H F10, a remote trip or closing permission forwarded to a meter; F11 (A10F11Set) is
// the remote power-on. The form builds its data unit on commit; the command sends it, Pn 0.
#include <QPointer>

#include "PubDef/AFN10/TAFN10_Basic_Class.h"
#include "editors/A10Relays.h"

class TA10F10SetForm : public TA10RemoteSetForm<TAFN10_F10_Class> {
public:
    explicit TA10F10SetForm(QWidget* owner = nullptr);

protected:
    void BuildRemote(const TControlValues& v, TAFN10_F10_Class& unit) const override;
};

extern QPointer<TA10F10SetForm> A10F10SetForm;

// Flag AAH for "跳闸", 55H for "允许合闸"; one password byte per digit typed.
void BuildA10F10(const TControlValues& v, TAFN10_F10_Class& unit);
