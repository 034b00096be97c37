#pragma once
// What the spin edit (SpinBox.h) and the date and time edits (DateEdit.h) share: a text that is
// the field's (no Qt length cuts a paste, a drop lands in the edit as in any edit, typed keys go
// through the one key filter), the edit's own menu with the steps, shown without a loop of its
// own, and a width that holds the widest text the edit shows.
#include <QAbstractSpinBox>
#include <QStringList>

#include "platform/KeyFilter.h"

class QLineEdit;

class TStepEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    // The edit that holds the text (the target of a drop).
    QLineEdit* Edit() const { return lineEdit(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // typed: the characters typed keys may put in; dropped: told each typed one it does not take.
    TStepEdit(TKeyTakes typed, QWidget* parent, TKeyDropped dropped = {});

    // The texts the edit can show whose widest sets its width.
    virtual QStringList WidestTexts() const = 0;
    // The text changed: typed, pasted, stepped or set.
    virtual void TextChanged() = 0;
    // The width of the widest text, with the cursor's room.
    int TextWidth() const;

    void contextMenuEvent(QContextMenuEvent* event) override;
};
