#pragma once
// "数据项": the check list of the class-1 or class-2 data items (the catalogue chosen by
// Globals().DataConfigFn: 39 class 2, 38 class 1), from which a group of item flags is picked.
// Item Fn is bit Fn - 1 of the flags; the flag text is the bytes as hexadecimal pairs, highest
// byte first.
#include <QDialog>
#include <QPointer>
#include <set>
#include <string>

#include "platform/FormBuilder.h"

class TTreeList;

class TFlagFrm : public QDialog {
    Q_OBJECT
public:
    explicit TFlagFrm(QWidget* owner = nullptr);

    // Ticks the items of a flag text (counted from the right, starting at 1).
    void SetFlagText(const std::string& text);
    // The flag text of the ticked items (empty when none is ticked) and its byte count.
    std::string FlagText() const;
    int FlagBytes() const;

    TTreeList* ListVw;
};

extern QPointer<TFlagFrm> FlagFrm;

// The rows of a data-item list: field "Fn" (three digits) and "Name", from the class-1
// catalogue (class2 false) or the class-2 one.
TControlValues::TRows DataItemRows(bool class2);
// The Fn of a flag text, and the flag text of a set of Fn.
std::set<int> FlagTextFns(const std::string& text);
std::string FnsFlagText(const std::set<int>& fns);
