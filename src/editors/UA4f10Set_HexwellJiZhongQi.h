#pragma once
// F10 for the concentrator terminal types (0 and 1): the meter / AC-sampling device table kept
// in XML or spreadsheet files, set in confirmed groups of ticked rows and read back in groups
// of device numbers; and its item dialog. The form sends by itself.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG2.h"
#include "editors/EditorBase.h"
#include "platform/Dialogs.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class TConfirmedSender;
class TTableRow;
class TTreeList;

// "电能表/交流采样装置" (module UAddZhuangZhi): one record of the table, or a run of records with
// auto-incremented fields ("批量增加").
class TFZhuangZhiCanShu : public TEditorForm {
    Q_OBJECT
public:
    explicit TFZhuangZhiCanShu(QWidget* owner = nullptr);

    // Reads edtBatchCount, then checks as OK does and closes with OK.
    void btnBatchAddClick();
    // The checks of the fields in order; each failure shows its message and abandons (a field
    // that is no number is refused naming its label: "端口号：'x' 不是有效的整数值").
    void CheckFields();
    // Shows or hides "批量增加" and its options (hidden when a row is edited).
    void SetBatchAllowed(bool allowed);

    // A new row of the dialog's fields: the rate as the index of its list, the protocol as the
    // first two characters of its box, ticked.
    TControlValues::TRow NewRow() const;
    // The dialog filled from a row, and the row updated from the dialog (a typed protocol that
    // matches no entry leaves the cell as it was).
    void FillFrom(const TControlValues::TRow& row);
    void WriteBack(TControlValues::TRow& row) const;

    // The batch: count N of edtBatchCount when "批量增加" is ticked, else 1. A count that is no
    // whole number or past 2040 (a table has no more meter numbers) is refused naming
    // "增加个数".
    int BatchCount() const;
    bool Increments(const char* box) const;
    // The rows the dialog adds: NewRow, then N − 1 copies, each from the one before it with the
    // columns of the ticked "自增" boxes one more (序号, 测量点号, 通讯地址, 通讯密码, 采集器地址).
    // A 序号 or 测量点号 counted past 2040 is refused with the field's own message ("序号值超出
    // 范围！", "测量点号超出范围！"), an address that is no decimal number of up to 12 digits
    // ("请确认通讯地址为BCD码!"), or a password or collector address no 32-bit number holds
    // (named by its label): no row of the batch is added.
    TControlValues::TRows BatchRows() const;
    // What OK checked and the table adds: BatchRows as OK (or "批量增加") was pressed; a
    // refusal leaves the dialog open with what was typed.
    TControlValues::TRows Added;

protected:
    void Commit() override;

private:
    QLineEdit* edit(const char* name) const;
    int TypedBatchCount() const;
};

extern QPointer<TFZhuangZhiCanShu> FZhuangZhiCanShu;

class TFA4F10_HexwellJiZhongQi : public TEditorForm {
    Q_OBJECT
public:
    explicit TFA4F10_HexwellJiZhongQi(QWidget* owner = nullptr);
    ~TFA4F10_HexwellJiZhongQi() override;

    // The thirteen fields of a table row, in column order.
    static const std::vector<std::string>& Fields();

    uint8_t TableSaved = 1;
    int RetryCount = 0;
    int LastRow = 0;
    int GroupSize = -1;
    uint8_t StopFlag = 0;
    int ClickAnchor = 0;
    int ShiftAnchor = 0;

    // One row per record of an F10 answer, appended.
    void ShowParams(TAFN4_ItemBasic_Class& obj, uint16_t pn) override;
    void AppendAnswer(const TAFN4_F10_HXJZQ_Class& unit);

    void BtnAddClick();
    void EditRow(int row);
    void BtnDelClick();
    void CheckBox1Click();
    void btnSaveToClick();
    void btnImportClick();
    void QueryButtonClick() override;
    void BitBtn1Click();
    // The space bar on the list: toggles the ticks of the selected rows between the anchors.
    void ToggleBetweenAnchors();

    TTreeList* lvPeiZhiCanShu = nullptr;
    QLabel* LCount = nullptr;
    QLabel* plMSG = nullptr;

public slots:
    void reject() override;

protected:
    // "设置所选": the grouped set pass.
    void Commit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AppendRows(const TControlValues::TRows& rows);
    void TickAll();
    void UpdateCount();
    // Edit fields that are whole numbers an int holds (ConversionError naming the field's label
    // otherwise: "一次下发个数：'x' 不是有效的整数值").
    int IntField(const char* name) const;
    // A wait of edtDelay seconds for a group's confirmation or answer.
    void Prepare(TConfirmedSender& sender) const;
    TConfirmedSender* sender_ = nullptr;
    // Closing the window is the operator's stop of a pass under way.
    TOnClose closed_{*this, [this] {
                         if (sender_) BitBtn1Click();
                     }};
};

extern QPointer<TFA4F10_HexwellJiZhongQi> FA4F10_HexwellJiZhongQi;

// A table row as the F10 record of the set pass; a cell that is not a number (an empty one
// too), or one its field cannot hold (序号 1~2040 and 测量点号 0~2040, as the item dialog takes
// them), raises ConversionError naming the cell.
std::unique_ptr<TAFN4_F10Item_HXJZQ_Class> F10RecordFromRow(const TTableRow& row);
// A record of an answer as a table row: numbers in decimal, the two addresses as the
// hexadecimal text of their bytes (the BCD digits as typed, without leading zeros).
TControlValues::TRow F10RowFromRecord(const TAFN4_F10Item_HXJZQ_Class& record);

// The file written for a new XML table (gb2312).
extern const char* const kF10XmlTemplate;
