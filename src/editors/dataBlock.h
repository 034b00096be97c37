#pragma once
// "数据统计": the forward active energy readings of many measuring points (AFN 0CH F129 or AFN
// 0DH F161 answers) collected in one table while the form is open, and exported to a sheet.
#include <QDialog>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Monitor/DataStatistics.h"

class QComboBox;
class TTreeList;

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* owner);
    ~TForm1() override;

    QComboBox* cbb1 = nullptr;
    TTreeList* cxTreeList = nullptr;

    void BtnQueryClick();
    void BtnClearClick();
    void BtnExportClick();

    // The table as the reply dispatch fills it.
    IDataStatisticsSink& Sink();

private:
    class TTableSink;
    std::unique_ptr<TTableSink> sink_;
};

extern QPointer<TForm1> Form1;

// The sheet of the export: its head row, then each table row's eight cells.
std::vector<std::vector<std::string>> StatisticsSheet(const std::vector<std::vector<std::string>>& rows);
