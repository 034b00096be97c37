#pragma once
// "1,2类数据配置": the query of the class-1 (F38) or class-2 (F39) data configuration, by user
// class and the user subclasses of the wanted groups. The Fn is Globals().DataConfigFn.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <vector>

#include "platform/FormBuilder.h"

class TMenuHandlers;
struct TMenuRow;
class TTreeList;

class TGetFrm_38 : public QDialog {
    Q_OBJECT
public:
    explicit TGetFrm_38(QWidget* owner = nullptr);
    TTreeList* List38;
};

extern QPointer<TGetFrm_38> GetFrm_38;

// Empties a group list and adds count rows numbered 1.. in its field "No" (the context item
// "增加" of the group lists; a count that is not a number raises its conversion error).
void AddNumberedRows(TTreeList& list, const QString& count);
// The query data unit: user class, group count n, n subclasses (a missing row gives 0).
std::vector<uint8_t> DataConfigQueryUnit(int64_t userClass, int64_t groups, const std::vector<int64_t>& subclasses);

// The query data unit of what TGetFrm_38 holds. A row without a subclass: "请输入完整数据!!!"
// after the cell's place, and SilentAbort; a field or subclass that is no number raises its
// conversion error (the subclass's naming its cell).
std::vector<uint8_t> DataConfigQuery(const TControlValues& v);
// Shows TGetFrm_38; on OK, which the dialog refuses while DataConfigQuery does, the request of
// Fn Globals().DataConfigFn goes out (AFN 0AH, Pn 0).
void QueryDataConfig();
// The query items of F38 and F39 (kind DataConfig), under the key "dataconfig": each runs
// RunDataConfigRow, which sets Globals().DataConfigFn to the row's Fn and runs the query.
void RunDataConfigRow(const TMenuRow& row);
void RegisterDataConfigCommands(TMenuHandlers& handlers);
