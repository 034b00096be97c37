#pragma once
// F204 (G), the meter supplement: per meter its serial settings, user name, password and
// settlement day. Sent as raw 40-byte records after a two-byte count.
#include <QPointer>
#include <vector>

#include "PubDef/AFN04/TAFN4_F201_Class.h"
#include "editors/EditorBase.h"

class TA4F204GSetForm : public TEditorForm {
public:
    explicit TA4F204GSetForm(QWidget* owner = nullptr);
    // The query asks as the menu item does (the dialog without owner).
    void QueryButtonClick() override;
};

extern QPointer<TA4F204GSetForm> A4F204GSetForm;

// The data unit: the row count (word), then per row bytes 0-1 IDX, 2-3 OWNER, 4 COMMDataBits,
// 5 and 6 the first characters of COMMParity and COMMStopBits, 7-22 COMMUser and 23-38 UerPwd
// (each 16 bytes zero-filled, then reversed), 39 Closingday.
std::vector<uint8_t> A4F204GUnit(const TControlValues& v);
// The table rebuilt from the answer; user name and password read back in reverse.
TControlValues A4F204GValues(const TAFN4_F204G_Class& unit);
