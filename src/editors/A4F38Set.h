#pragma once
// F38 / F39, the class-1 and class-2 data configuration: for one user class, groups of user
// subclass and item flags, the flags picked by name in TFlagFrm. One editor for both Fn; the
// Fn in progress is Globals().DataConfigFn.
#include <QPointer>
#include <cstdint>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG5.h"
#include "editors/EditorBase.h"

class TTreeList;

class TA4F38SetFrm : public TEditorForm {
public:
    explicit TA4F38SetFrm(QWidget* owner = nullptr);

    // "增加": GrpCnt numbered rows in place of the list.
    void N1Click();
    // The ellipsis of "信息标志": the flags of the focused row picked in TFlagFrm.
    void FlagButtonClick();
    // The query data unit from TypeNob, GrpCnt and the rows' subclasses.
    void QueryButtonClick() override;

    TTreeList* List() const;
};

extern QPointer<TA4F38SetFrm> A4F38SetFrm;

// The data unit of the first GrpCnt rows; a row without subclass, count or flags (or a
// missing one): "请输入完整数据!!!", SilentAbort.
std::vector<uint8_t> BuildA4F38(const TControlValues& v);
TControlValues A4F38Values(const TAFN4_F38_Grp_Class& unit);
