/*
 * Builds a spin box field on QAbstractSpinBox and leaves its content to the subclass. Text changes
 * reach the subclass through TextChanged, and its WidestTexts sets the text width, to which the
 * style adds frame and buttons for the size hint. The context menu asks stepEnabled which steps to
 * offer and runs them through stepBy.
 */
#include "platform/StepEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <utility>

#include "platform/Guarded.h"
#include "platform/TypedFields.h"

TStepEdit::TStepEdit(TKeyTakes typed, QWidget* parent, TKeyDropped dropped) : QAbstractSpinBox(parent) {
    // Length 0 means no limit, so CheckFieldLengths passes over this edit.
    SetFieldLength(*lineEdit(), 0);
    lineEdit()->setAcceptDrops(true);
    // The keys reach the box, which hands them to its edit.
    SetKeyFilter(*this, std::move(typed), std::move(dropped));
    connect(lineEdit(), &QLineEdit::textChanged, this, guarded([this] { TextChanged(); }));
}

int TStepEdit::TextWidth() const {
    // A style sheet's font applies only after polishing; measured earlier, the width could be
    // wrong.
    ensurePolished();
    int width = 0;
    for (const QString& text : WidestTexts()) width = std::max(width, fontMetrics().horizontalAdvance(text + u' '));
    return width + 2;  // the cursor's room
}

QSize TStepEdit::sizeHint() const {
    const int width = TextWidth();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(width, lineEdit()->sizeHint().height()), this);
}

void TStepEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = lineEdit()->createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    const StepEnabled can = stepEnabled();
    QAction* up = menu->addAction(QCoreApplication::translate("QAbstractSpinBox", "&Step up"));
    up->setEnabled(can.testFlag(StepUpEnabled));
    connect(up, &QAction::triggered, this, guarded([this] { stepBy(1); }));
    QAction* down = menu->addAction(QCoreApplication::translate("QAbstractSpinBox", "Step &down"));
    down->setEnabled(can.testFlag(StepDownEnabled));
    connect(down, &QAction::triggered, this, guarded([this] { stepBy(-1); }));
    // popup returns at once, so the menu outlives this call and WA_DeleteOnClose frees it. Opened
    // by key, it appears at the box's centre.
    menu->popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(rect().center()));
    event->accept();
}
