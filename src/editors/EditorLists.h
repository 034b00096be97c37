#pragma once
// Tree lists of editors that add and delete rows by buttons and show their row count.
#include <QString>
#include <functional>

#include "platform/FormBuilder.h"

class QWidget;
class TTreeList;

// The list named name on form (TB_ASSERT when it has none).
TTreeList& ListNamed(QWidget& form, const char* name);

struct TListButtons {
    const char* List = "";
    const char* Add = "";
    const char* Delete = "";
    // The count label, and its text for a number of rows (empty: no label).
    const char* CountLabel = "";
    std::function<QString(int rows)> CountText;
    // A new row; added only while MayAdd answers true for the rows the list holds.
    TControlValues::TRow NewRow;
    std::function<bool(int rows)> MayAdd;
};

// "添加" appends NewRow while MayAdd allows it and "删除" removes the focused row; both, and
// RefreshCount, set the count label.
void ConnectListButtons(QWidget& form, const TListButtons& spec);
void RefreshCount(QWidget& form, const TListButtons& spec);
