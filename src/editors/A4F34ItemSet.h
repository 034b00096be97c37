#pragma once
// TFParam: one downlink module port of F34 (port, the five lists of its control word, rate).
#include <QPointer>

#include "editors/EditorBase.h"

class TFParam : public TEditorForm {
public:
    explicit TFParam(QWidget* owner = nullptr);

    // A row of the port list (fields Port, Control as two hexadecimal digits, Baud) into the
    // controls, and back.
    void ShowRow(const TControlValues::TRow& row);
    TControlValues::TRow Row() const;
};

extern QPointer<TFParam> FParam;
