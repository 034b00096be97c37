#pragma once
// "多数据标识测试": collects data items (FN, PN, data bytes) of one AFN; the console's
// "多数据标识查询" sends them as one frame (console/ToolOpeners.h).
#include <QDialog>
#include <QPointer>

#include "console/ToolOpeners.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTreeList;

class TFormMultiDataId : public QDialog, public TMultiDataIdChecked {
    Q_OBJECT
public:
    explicit TFormMultiDataId(QWidget* owner = nullptr);

    // "发送(&S)": the rows checked and made into the frame (Frame), then closed with OK; a
    // cell refused names its row and column, and the form stays open with every row.
    void BtnSearchClick();

    // "(+)添加项(&A)": a row from the AFN choice, FN, PN and data text; the byte count follows.
    void BtnAddClick();
    // "(-)删除项(&R)": the chosen rows go (a row added by mistake, empty, would else block
    // "发送(&S)"), the others are numbered again from 1.
    void BtnDelClick();
    // LbDNum: the bytes of the rows' data texts as "发送(&S)" reads them (TypedHex), as they stand
    // after an add, a delete or a cell edited in place; a text it would refuse ("ABC": a digit
    // without its pair) is counted as nothing: the label names its cell ("第2行“数据内容”有误",
    // the refusal in its tool tip) until it is put right or deleted.
    void ShowByteCount();
    // "处理(&D)": blanks, "-" and line breaks out of the data text.
    void BtnDealClick();
    // Another AFN: the table emptied, the byte count "0".
    void CbAFNTypeChange();

    QComboBox* CbAFNType;
    QLabel* LbDNum;
    TTreeList* CTItem;
    QLineEdit* EdtFN;
    QLineEdit* EdtPN;
    QPlainTextEdit* MemoData;
    QPushButton* BtnDeal;
    QPushButton* BtnAdd;
    QPushButton* BtnDel;
    QPushButton* BtnSearch;
    QPushButton* BtnClose;
};

extern QPointer<TFormMultiDataId> FormMultiDataId;
