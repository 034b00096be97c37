#pragma once
// "增加通讯端口": one row of the F84 port table (number, rate code, port, protocol, address and
// password), for a new row or to rewrite the selected one.
#include <QPointer>

#include "editors/EditorBase.h"

class TA4F84ItemSetForm : public TEditorForm {
public:
    explicit TA4F84ItemSetForm(QWidget* owner = nullptr);

    // The row's cells (fields No, Rate, Port, Protocol, Address, Password) into the controls,
    // and back; the protocol codes 0, 1, 2, 30 and 31 stand for the five protocol entries.
    void ShowRow(const TControlValues::TRow& row);
    TControlValues::TRow Row() const;
};

extern QPointer<TA4F84ItemSetForm> A4F84ItemSetForm;

// The protocol code of an entry of the protocol list and back (-1: none).
int F84ProtocolCode(int index);
int F84ProtocolIndex(int code);
