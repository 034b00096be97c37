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
    // The ellipsis of "信息标志": the flags of the focused row picked in TFlagFrm. Checked
    // before the check list opens (the list keeps its items only for a row that takes them):
    // TypeNob or GrpCnt empty, "输入用户分类号和组数！"; the row's subclass empty,
    // "第N行“用户小类号”：输入电表分类号和信息组数！"; a flag text that is no hexadecimal,
    // refused naming its cell. On OK the row's count and flag text are the items ticked.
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
