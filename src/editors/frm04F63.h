#pragma once
// F63 "配置低压居民电表参数": the residential meter list, filled by hand, from a text file or by
// the terminal's F217 answer; the checked rows are sent as 18-byte meter records.
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/AFN04/PubA4FrmG8.h"
#include "editors/EditorBase.h"
#include "editors/MeterImport.h"

class QLabel;
class TTreeList;

class TConfigAmmeterForm : public TEditorForm {
    Q_OBJECT
public:
    explicit TConfigAmmeterForm(QWidget* owner = nullptr);

    // The list's fields: the meter number (caption), then the nine columns.
    static const std::vector<std::string>& Fields();

    void BtnAddClick();
    void BtnDelClick();
    void BitBtn1Click();
    void CheckBox1Click();
    // The F217 answer: the list emptied, LCount the meter count, one unchecked row per record.
    void ShowMeters(const TAFN4_F63_Class& unit);

    TTreeList* EmList = nullptr;
    QLabel* LCount = nullptr;

private:
    void UpdateCount();
};

extern QPointer<TConfigAmmeterForm> ConfigAmmeterForm;

// The row of meter i of an F63 record: decimal columns, the address as its 12 digits.
std::vector<std::string> MeterColumns(const TRecord<Afn4F63Layout>& rec, size_t i);
// The F63 unit of the checked rows; more than 255 are refused with a message (SilentAbort), a
// column that is not a number raises ConversionError.
void BuildA4F63(const TControlValues& values, TAFN4_F63_Class& unit);
