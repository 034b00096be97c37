#pragma once
// The radio group of the control table (Ctl::RadioGroup).
#include <QGroupBox>

#include "platform/FormBuilder.h"

// ---- radio groups ----------------------------------------------------------------------------

class QButtonGroup;

// A group box of radio buttons, one of which (or none) is chosen.
class TRadioGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroupBox(QWidget& form, const QString& name, const QString& caption, const QStringList& items);
    // -1 when none is chosen.
    int ItemIndex() const;
    // An index outside the items chooses none.
    void SetItemIndex(int index);
    int Count() const;

signals:
    // The operator clicked the item.
    void Clicked(int index);

private:
    QButtonGroup* group_;
};
