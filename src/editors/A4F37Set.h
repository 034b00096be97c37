#pragma once
// F37, the terminal's cascade communication parameters: the port and its control word, the
// time-outs, resend count and patrol period, whether the terminal is the cascading party, and
// the cascaded (or cascading) terminals by administrative code and address.
#include <QPointer>
#include <cstdint>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG5.h"
#include "editors/EditorBase.h"

class TTreeList;

class TA4F37SetForm : public TEditorForm {
public:
    explicit TA4F37SetForm(QWidget* owner = nullptr);

    void btnAddClick();
    void btnDelClick();
    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;

    // The data unit built on "设置".
    std::vector<uint8_t> UnitBytes;

protected:
    void Commit() override;

private:
    void ShowCount();
    TTreeList* List() const;
};

extern QPointer<TA4F37SetForm> A4F37SetForm;

// The seven bytes, then per terminal row the code (typed digits as BCD) and the address.
std::vector<uint8_t> BuildA4F37(const TControlValues& v);
TControlValues A4F37Values(const TAFN4_F37_Class& unit);
